// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include <charconv>

namespace {

constexpr std::string_view kAnswerTimeValueName = "AnswerTime";

// The answer windows on offer, in milliseconds (0: none), with their captions.
struct AnswerTimeChoice {
    int milliseconds;
    const char* caption;
};
constexpr std::array<AnswerTimeChoice, 5> kAnswerTimes{{
    {0, QT_TRANSLATE_NOOP("CAurisDlg", "Off")},
    {1500, QT_TRANSLATE_NOOP("CAurisDlg", "1.5 s")},
    {2000, QT_TRANSLATE_NOOP("CAurisDlg", "2 s")},
    {3000, QT_TRANSLATE_NOOP("CAurisDlg", "3 s")},
    {5000, QT_TRANSLATE_NOOP("CAurisDlg", "5 s")},
}};

// The setting's window when it names one on offer; none otherwise.
std::chrono::milliseconds ReadAnswerTime() {
    constexpr std::size_t kValueBufferSize = 16;
    CSettingsStore settings;
    if (!settings.OpenKey()) {
        return {};
    }
    const std::optional<std::string> text =
        settings.QueryValue(kAnswerTimeValueName, kValueBufferSize);
    int milliseconds = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), milliseconds).ec !=
                     std::errc{}) {
        return {};
    }
    for (const AnswerTimeChoice& choice : kAnswerTimes) {
        if (choice.milliseconds == milliseconds) {
            return std::chrono::milliseconds(milliseconds);
        }
    }
    return {};
}

} // namespace

// The window menu's "Answer time": a choice of one; its captions follow the interface's
// language (ApplyLanguage names them).
void CAurisDlg::AddAnswerTimeMenu() {
    Carry(m_session.SetAnswerTime(ReadAnswerTime()));
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_answerTimeMenu = systemMenu->addMenu(QString());
    auto* choiceOfOne = new QActionGroup(m_answerTimeMenu);
    for (const AnswerTimeChoice& choice : kAnswerTimes) {
        QAction* entry = m_answerTimeMenu->addAction(QString());
        entry->setCheckable(true);
        entry->setActionGroup(choiceOfOne);
        entry->setChecked(std::chrono::milliseconds(choice.milliseconds) ==
                          m_session.UserAnswerTime());
        connect(entry, &QAction::triggered, this, [this, milliseconds = choice.milliseconds] {
            ChooseAnswerTime(std::chrono::milliseconds(milliseconds));
        });
    }
}

void CAurisDlg::NameAnswerTimeMenu() {
    m_answerTimeMenu->setTitle(tr("Answer time"));
    const QList<QAction*> entries = m_answerTimeMenu->actions();
    for (std::size_t index = 0; index < kAnswerTimes.size(); ++index) {
        entries[static_cast<qsizetype>(index)]->setText(tr(kAnswerTimes[index].caption));
    }
}

// Takes effect from the next time a question's tone starts; kept as the user's own setting.
void CAurisDlg::ChooseAnswerTime(std::chrono::milliseconds window) {
    Carry(m_session.SetAnswerTime(window));
    if (!CSettingsStore::WriteUserValue(kAnswerTimeValueName, std::to_string(window.count()))) {
        ShowMessageBox(this, Message(MsgAnswerTimeNotSaved) + u'\n' +
                                 QString::fromStdString(CSettingsStore::UserFileName()));
    }
}

bool CAurisDlg::AnotherWindowInFront() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return (modal != nullptr && modal != this) || QApplication::activePopupWidget() != nullptr;
}
