// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/settings/settings_store.h"
#include "res/interface_translation.h"
#include "res/program_strings.h"
#include "res/resource_ids.h"
#include "ui/color_button.h"
#include "window/answer_keys.h"
#include "window/answer_time_menu.h"
#include "window/course_menu_entries.h"
#include "window/language_code.h"
#include "window/loudness_entry.h"
#include "window/midi_answers.h"
#include "window/progress_menu_entries.h"
#include "window/registers_menu.h"
#include "window/sound_set_menu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// The texts of the tables are set last: the template's captions, set again in the new language
// first, include the controls the tables name.
int CAurisDlg::ApplyLanguage(int language) {
    if (const LanguageTexts* texts = TextsOfLanguage(language)) {
        const std::string_view code = CodeOfLanguage(language);
        UseInterfaceTranslation(
            QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
        Retranslate();
        for (int group = 0; group < kToneGroupCount; ++group) {
            m_toneLabels[group]->setText(TextRef(ToneName(language, group)));
        }
        m_startButton->setText(TextRef(texts->start));
        m_testButton->setText(TextRef(texts->test));
        m_exitButton->setText(TextRef(texts->exit));
        for (int group = 0; group < kToneGroupCount; ++group) {
            m_toneChecks[group]->setText(TextRef(ToneName(language, group)));
        }
        m_languageButton->setText(TextRef(texts->language));
        m_aboutButton->setText(TextRef(texts->about));
        m_soundSets->SetTitle(TextRef(texts->soundMenu));
        if (m_answerTimeMenu != nullptr) {
            m_answerTimeMenu->Name(language);
        }
        if (m_registers != nullptr) {
            m_registers->Name();
        }
        if (m_progressEntries != nullptr) {
            m_progressEntries->Name();
        }
        if (m_loudness != nullptr) {
            m_loudness->Name();
        }
        if (m_midiAnswers != nullptr) {
            m_midiAnswers->Name();
        }
        if (m_courseEntries != nullptr) {
            m_courseEntries->Name(language);
        }
        NameSelfTestMenu();
        NameSing(language);
        for (QAction* action : GetSystemMenu()->actions()) {
            if (action->data().toUInt() == kIdmAboutBox) {
                action->setText(TranslatedText("MainWindow", kAboutMenuText));
            }
        }
        NameControls(language);
        m_messages = texts->messages;
    }
    UpdateWindow();
    return 0;
}

// The 72 buttons all show one digit; their accessible names ("C, 2") tell a screen reader
// which tone and sub-step each one is. A tone label box is named for its group ("Tone group
// C#/Db"); the status line and the score box, which have no caption, are named too.
void CAurisDlg::NameControls(int language) {
    m_statusEdit->setAccessibleName(tr("Status"));
    m_scoreEdit->setAccessibleName(tr("Score: right at the first answer (retries)"));
    for (int group = 0; group < kToneGroupCount; ++group) {
        m_toneLabels[group]->setAccessibleName(
            tr("Tone group %1").arg(TextRef(ToneName(language, group))));
    }
    for (int index = 0; index < kToneCount; ++index) {
        m_freqButtons[index]->setAccessibleName(
            QStringLiteral("%1, %2")
                .arg(TextRef(ToneName(language, ToneGroupOf(index))))
                .arg(SubStepOf(index)));
        m_freqButtons[index]->setToolTip(CAnswerKeys::ToolTip());
    }
}

// English unless the command line or the settings ask for another; a settings value that names
// no language is ignored.
int CAurisDlg::StartLanguage() const {
    if (m_languageChoice) {
        return *m_languageChoice;
    }
    constexpr std::size_t kValueBufferSize = 260;
    CSettingsStore settings;
    if (settings.OpenKey()) {
        if (const auto code = settings.QueryValue(kLanguageValueName, kValueBufferSize)) {
            return LanguageOfCode(*code).value_or(m_language);
        }
    }
    return m_language;
}

void CAurisDlg::OnLanguage() {
    if (m_language == LangPortuguese) {
        ApplyLanguage(LangEnglish);
        m_language = LangEnglish;
    } else if (m_language == LangEnglish) {
        ApplyLanguage(LangPortuguese);
        m_language = LangPortuguese;
    }
    ShowCourseStanding();
}

QLocale CAurisDlg::WindowLocale() const {
    return LocaleOfLanguage(m_language);
}

QString CAurisDlg::Message(MessageId id) const {
    return TextRef(m_messages[id]);
}

void CAurisDlg::SetStatus(MessageId id) {
    SetStatus(m_messages[id]);
}

void CAurisDlg::SetStatus(std::u16string_view text) {
    m_statusEdit->setText(TextRef(text));
}
