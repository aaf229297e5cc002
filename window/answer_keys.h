// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tone_vocabulary.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <set>

class CColorButton;
class QAbstractButton;
class QWidget;

// Answers from the keyboard, laid out like a piano: A S D F G H J choose the tone groups Do to
// Si, W E T Y U the sharps between them; a digit 1-6 then presses that group's button of the
// sub-step, as a click would. Backspace drops the chosen group, N presses Start and R asks for
// the question's tone again. The keys reach the window whatever has the focus, except the
// status line, which the user may type in; every other key (Escape, Alt shortcuts) keeps its
// meaning.
class CAnswerKeys : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget* window;
        QWidget* typingField;
        std::array<CColorButton*, kToneCount> frequencyButtons;
        QAbstractButton* startButton;
        std::function<void()> replay;
    };

    CAnswerKeys(Controls controls, QObject* parent);

    // The chosen tone group, or -1.
    int ChosenGroup() const { return m_chosenGroup; }

    // The keys, for the frequency buttons' tooltip, in the interface's language.
    static QString ToolTip();
    // Chooses the tone group (-1: none), as its key does; a MIDI key does too.
    void Choose(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Controls m_controls;
    int m_chosenGroup = -1;
    // The answer keys pressed and not yet released.
    std::set<int> m_keysDown;
};
