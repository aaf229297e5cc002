// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "window/answer_keys.h"
#include "window/answer_time_menu.h"
#include "window/course_menu_entries.h"
#include "window/loudness_entry.h"
#include "window/midi_answers.h"
#include "window/progress_menu_entries.h"
#include "window/sound_set_menu.h"

#include <QLineEdit>
#include <QMenu>

// The window menu's entries are objects of their own, each with its setting; the window hears
// their choices and tells the user when a choice could not be kept. Each is named in the
// window's language by ApplyLanguage.

void CAurisDlg::AddAnswerTimeMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_answerTimeMenu = new CAnswerTimeMenu(
        *systemMenu,
        {[this](std::chrono::milliseconds window) { Carry(m_session.SetAnswerTime(window)); },
         [this] { TellNotSaved(MsgAnswerTimeNotSaved); }},
        this);
    Carry(m_session.SetAnswerTime(m_answerTimeMenu->Initial()));
}

void CAurisDlg::AddSoundMenu() {
    if (QMenu* systemMenu = GetSystemMenu()) {
        m_soundSets->AddTo(*systemMenu);
    }
}

// Every counted answer goes to the log while "Keep progress" is ticked.
void CAurisDlg::AddProgressMenu() {
    m_progress.SetKeeping(CProgressMenuEntries::KeepingSetting());
    // Told on the writer's thread; handled on the window's.
    m_progress.SetWrittenNotice([this] {
        QMetaObject::invokeMethod(
            this, [this] { OnRowsWritten(); }, Qt::QueuedConnection);
    });
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_progressEntries = new CProgressMenuEntries(
        *systemMenu,
        {[this](bool keep) { m_progress.SetKeeping(keep); }, [this] { OnForgetProgress(); },
         [this] { OnProgressWindow(); }, [this] { TellChoiceNotSaved(); }},
        this);
}

void CAurisDlg::AddLoudnessMenu() {
    if (QMenu* systemMenu = GetSystemMenu()) {
        m_loudness = new CLoudnessEntry(
            *systemMenu, [this] { TellNotSaved(MsgSoundNotSaved); }, this);
    }
}

void CAurisDlg::AddCourseMenu() {
    if (QMenu* systemMenu = GetSystemMenu()) {
        m_courseEntries = new CCourseMenuEntries(*systemMenu,
                                                 {[this](bool on) { OnCourse(on); },
                                                  [this](int group) { ChooseCourseStart(group); },
                                                  [this] { TellChoiceNotSaved(); }},
                                                 this);
    }
}

// A MIDI key is routed as a tone key or a click would be; the status line tells of an input
// that went.
void CAurisDlg::AddMidiMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_midiAnswers =
        new CMidiAnswers(*systemMenu,
                         {[this](int group) { return m_session.OnlyAnswerOfGroup(group); },
                          [this] { return m_session.Quiz().TestMode(); },
                          [this](int tone, std::chrono::steady_clock::time_point arrived) {
                              Carry(m_session.Answer(tone, ReactionMs(arrived)));
                          },
                          [this](int group) {
                              if (m_answerKeys != nullptr) {
                                  m_answerKeys->Choose(group);
                              }
                          },
                          [this] { return AnotherWindowInFront(); },
                          [this](const QString& text) { m_statusEdit->setText(text); },
                          [this] { TellChoiceNotSaved(); }},
                         this);
}

// The window's message, and on a second line the settings file that could not be written.
void CAurisDlg::TellNotSaved(MessageId message) {
    ShowMessageBox(this, Message(message) + u'\n' +
                             QString::fromStdString(CSettingsStore::UserFileName()));
}

void CAurisDlg::TellChoiceNotSaved() {
    ShowMessageBox(this, tr("The choice could not be saved in %1.")
                             .arg(QString::fromStdString(CSettingsStore::UserFileName())));
}

// The gain of the next play: 0 dB, or a fresh draw between 0 and 6 dB quieter.
double CAurisDlg::PlayGainDb() {
    return m_loudness != nullptr && m_loudness->On() ? -m_environment.loudnessDrop() : 0.0;
}
