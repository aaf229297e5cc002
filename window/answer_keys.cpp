// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/answer_keys.h"

#include "ui/color_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace {

// The tone group of a key of the piano rows, Do to Si.
std::optional<int> ToneGroupOfKey(int key) {
    static constexpr std::array<int, kToneGroupCount> kKeys{
        Qt::Key_A, Qt::Key_W, Qt::Key_S, Qt::Key_E, Qt::Key_D, Qt::Key_F,
        Qt::Key_T, Qt::Key_G, Qt::Key_Y, Qt::Key_H, Qt::Key_U, Qt::Key_J,
    };
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (kKeys[group] == key) {
            return group;
        }
    }
    return std::nullopt;
}

} // namespace

CAnswerKeys::CAnswerKeys(Controls controls, QObject* parent)
    : QObject(parent), m_controls(std::move(controls)) {
    // Seen before the focused control, whichever it is.
    QCoreApplication::instance()->installEventFilter(this);
}

QString CAnswerKeys::ToolTip() {
    return QCoreApplication::translate(
        "AnswerKeys", "Keys: A S D F G H J choose Do to Si, W E T Y U the sharps; then 1-6 "
                      "answer with that sub-step. Backspace drops the tone, N starts, R plays "
                      "the question again.");
}

bool CAnswerKeys::eventFilter(QObject* watched, QEvent* event) {
    // A key let go while another window had the keyboard is never seen released here.
    if (event->type() == QEvent::WindowDeactivate && watched == m_controls.window) {
        m_keysDown.clear();
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* release = static_cast<const QKeyEvent*>(event);
        if (!release->isAutoRepeat()) {
            m_keysDown.erase(release->key());
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != m_controls.window ||
        QApplication::focusWidget() == m_controls.typingField) {
        return false;
    }
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    if ((keyEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    const int key = keyEvent->key();
    const std::optional<int> group = ToneGroupOfKey(key);
    const bool digit = key >= Qt::Key_1 && key < Qt::Key_1 + kSubStepCount;
    if (!group && !digit && key != Qt::Key_Backspace && key != Qt::Key_N && key != Qt::Key_R) {
        return false;
    }
    // A held key answers once. Not every display marks its repeats: an X server that repeats
    // presses without releases between them (detectable auto-repeat) gives presses that look
    // new, so a key pressed again before it was released is a repeat too.
    if (keyEvent->isAutoRepeat() || !m_keysDown.insert(key).second) {
        return true;
    }
    if (group) {
        Choose(*group);
    } else if (digit) {
        if (m_chosenGroup >= 0) {
            m_controls.frequencyButtons[ToneIndex(m_chosenGroup, key - Qt::Key_1 + 1)]->click();
        }
    } else if (key == Qt::Key_Backspace) {
        Choose(-1);
    } else if (key == Qt::Key_N) {
        m_controls.startButton->click();
    } else {
        m_controls.replay();
    }
    return true;
}

void CAnswerKeys::Choose(int group) {
    m_chosenGroup = group;
    for (int index = 0; index < kToneCount; ++index) {
        m_controls.frequencyButtons[index]->SetChosen(ToneGroupOf(index) == group);
    }
}
