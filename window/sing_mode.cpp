// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/sound/default_sound_devices.h"
#include "ui/sing_view.h"
#include "window/catalogue.h"
#include "window/sing_input_menu.h"
#include "window/sing_listener.h"
#include "window/sound_set_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

// Sing in the window menu: a window of its own names a tone from the ticked groups and range,
// listens on the default input while it is open, and gives the verdict on what was held. The
// input opens with it and closes with it. What the window shows is kept as the effects that
// showed it, so that a change of language shows it again in the new one.
void CAurisDlg::AddSingMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_singEntry = systemMenu->addAction(QString());
    connect(m_singEntry, &QAction::triggered, this, [this] { OnSingMenu(); });
}

// The menu's entries, the window's own texts and what it shows, in `language`.
void CAurisDlg::NameSing(int language) {
    if (m_singEntry != nullptr) {
        m_singEntry->setText(tr("Sing"));
    }
    NameSingTestMenu();
    if (m_singView) {
        m_singView->Retranslate();
        for (const session::SingEffect& shown : m_singShown) {
            ShowSingEffect(shown, language);
        }
    }
}

void CAurisDlg::OnSingMenu() {
    if (ShowSingView()) {
        CarrySing(m_sing.Begin(Ticked(), m_session.Quiz().Range()));
    }
}

// Raises Sing's window, or makes it when it is not open: then true.
bool CAurisDlg::ShowSingView() {
    if (m_singView) {
        m_singView->raise();
        m_singView->activateWindow();
        return false;
    }
    m_singShown.clear();
    m_singView = new CSingView(this);
    m_singView->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_singView, &CSingView::NextTone, this,
            [this] { CarrySing(m_sing.Next(Ticked(), m_session.Quiz().Range())); });
    connect(m_singView, &QDialog::finished, this, [this] { CarrySing(m_sing.End()); });
    QMenu* inputs = m_singView->InputMenu();
    connect(inputs, &QMenu::aboutToShow, this, [this, inputs] { FillSingInputMenu(*inputs); });
    m_singView->show();
    return true;
}

// "Fa#" for a tone's first sub-step, "Fa# 3" for another.
QString CAurisDlg::SungToneName(int tone, int language) const {
    const QString name = TextRef(ToneName(language, ToneGroupOf(tone)));
    return SubStepOf(tone) == 1 ? name : name + u' ' + QChar(SubStepDigit(tone));
}

QString CAurisDlg::HeardText(sing::Heard heard) const {
    switch (heard) {
    case sing::Heard::Silence:
        return tr("Nothing was heard.");
    case sing::Heard::Noise:
        return tr("Only noise was heard: sing one tone and hold it.");
    case sing::Heard::NoSteadyPitch:
        return tr("No steady pitch: hold the tone for a second.");
    case sing::Heard::OutOfRange:
        return tr("Out of range: sing between C2 and C7.");
    }
    return {};
}

void CAurisDlg::CarrySing(session::SingEffects effects) {
    using namespace session::sing_effect;
    for (const session::SingEffect& effect : effects) {
        std::visit(
            [this, &effect](const auto& what) {
                using Kind = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<Kind, Listen>) {
                    ListenForSinging(what.on);
                } else if constexpr (std::is_same_v<Kind, Testing>) {
                    // An input that could not open has ended the test before it began.
                    KeepSungRowsApart(what.on && m_sing.TestRunning());
                    if (m_singView) {
                        m_singView->SetTesting(m_sing.TestRunning());
                    }
                } else if (!m_sing.On() || !m_singView) {
                    // An input that could not open has ended Sing and closed its window.
                } else if constexpr (std::is_same_v<Kind, PlayNamed>) {
                    PlayToneInOctave(what.tone, what.octave);
                } else if constexpr (std::is_same_v<Kind, KeepSungRow>) {
                    KeepSungAnswer(what);
                } else {
                    if constexpr (std::is_same_v<Kind, Prompt>) {
                        if (!what.afterAnswer) {
                            m_singListener->Restart();
                        }
                        m_singPromptSeconds = m_singListener->Seconds();
                        m_singShown.clear();
                    }
                    m_singShown.push_back(effect);
                    ShowSingEffect(effect, m_language);
                }
            },
            effect);
    }
}

// What Sing's window shows of an effect, in `language`; kept to be shown again in another.
void CAurisDlg::ShowSingEffect(const session::SingEffect& effect, int language) {
    using namespace session::sing_effect;
    std::visit(
        [this, language](const auto& what) {
            using Kind = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<Kind, Prompt>) {
                m_singView->SetPrompt(tr("Sing: %1").arg(SungToneName(what.tone, language)));
                m_singView->ShowLine(tr("Sing the named tone and hold it."));
            } else if constexpr (std::is_same_v<Kind, ShowHeard>) {
                m_singView->ShowLine(HeardText(what.heard));
            } else if constexpr (std::is_same_v<Kind, ShowVerdict>) {
                const QString sung = SungToneName(what.sung, language);
                const QString cents = QString::asprintf("%+.0f", what.cents);
                m_singView->ShowVerdict(
                    what.correct ? tr("Right: %1, %2 cents.").arg(sung, cents)
                                 : tr("Wrong: you sang %1, %2 cents from %3.")
                                       .arg(sung, cents, SungToneName(what.target, language)),
                    what.correct, what.cents);
            } else if constexpr (std::is_same_v<Kind, ChooseToneFirst>) {
                m_singView->SetPrompt(QString());
                m_singView->ShowLine(
                    TextRef(TextsOfLanguage(language)->messages[MsgChooseToneFirst]));
            } else if constexpr (std::is_same_v<Kind, ShowTestStep>) {
                m_singView->ShowLine(tr("Tone %1 of %2: sing it and hold it. The result comes "
                                        "after the last.")
                                         .arg(what.asked)
                                         .arg(what.total));
            } else if constexpr (std::is_same_v<Kind, ShowTestResult>) {
                ShowSingTestResult(what.result, language);
            }
        },
        effect);
}

// A sung answer is a row of the log in the set whose tones Sing plays; the voice names no timbre.
void CAurisDlg::KeepSungAnswer(const session::sing_effect::KeepSungRow& row) {
    const CSoundFolder& current = m_soundSets->Current();
    const std::optional<std::filesystem::path> folder = current.Folder();
    const std::string set = folder ? folder->filename().string() : current.Text();
    const CountedAnswer answer{row.verdict.target, row.verdict.sung, 1, row.verdict.correct};
    if (const auto ticket = m_progress.Record(answer, set.empty() ? std::string("-") : set,
                                              UtcNowMs(), row.reactionMs, progress::TrialMode::Sing,
                                              0, row.verdict.octave, {}, row.verdict.cents)) {
        m_sungRowsOnTheirWay.insert(*ticket);
    }
}

// The input is made afresh at each opening, on the device chosen. A chosen device that is gone
// is told once and forgotten: Sing listens on the system's default. An input that cannot open
// is told in one box with its cause, and Sing ends.
void CAurisDlg::ListenForSinging(bool on) {
    if (!on) {
        if (m_singListener != nullptr) {
            m_singListener->Close();
        }
        return;
    }
    if (!m_singInput) {
        m_singInput = sing_input::Chosen();
    }
    if (!m_singInput->empty()) {
        const std::vector<std::string> devices = SoundInputNames();
        if (std::find(devices.begin(), devices.end(), *m_singInput) == devices.end()) {
            ShowMessageBox(this,
                           tr("The input \"%1\" chosen for Sing is not there; Sing listens on "
                              "the system's default input.")
                               .arg(QString::fromStdString(*m_singInput)));
            m_singInput->clear();
            sing_input::Choose({});
        }
    }
    m_singListener = std::make_unique<CSingListener>(MakeSoundInput(*m_singInput));
    m_singListener->SetDeaf([this] {
        return m_ownSound.Closed(m_playThread.Sounding(), std::chrono::steady_clock::now());
    });
    connect(m_singListener.get(), &CSingListener::Level, this, [this](double db) {
        if (m_singView) {
            m_singView->SetLevel(db);
        }
    });
    connect(m_singListener.get(), &CSingListener::Heard, this,
            [this](const sing::SingOutcome& heard) {
                const double onset = heard.onset.value_or(m_singListener->Seconds());
                const auto reactionMs =
                    static_cast<std::int64_t>(std::max(0.0, onset - m_singPromptSeconds) * 1000);
                CarrySing(m_sing.Heard(heard, reactionMs, m_singView && m_singView->FeedbackOn()));
            });
    m_singPromptSeconds = 0;
    if (const auto failure = m_singListener->Open()) {
        QString text = tr("The sound input could not be opened, so Sing cannot hear you.");
        if (!failure->detail.empty()) {
            text += u'\n' + QString::fromStdString(failure->detail);
        }
        ShowMessageBox(this, text);
        if (m_singView) {
            m_singView->close();
        }
    }
}

void CAurisDlg::FillSingInputMenu(QMenu& menu) {
    sing_input::FillMenu(menu, SoundInputNames(), m_singInput.value_or(sing_input::Chosen()),
                         [this](const std::string& device) { ChooseSingInput(device); });
}

// Sing listens on the device chosen from now on, and after the next start too where the
// settings can be written.
void CAurisDlg::ChooseSingInput(const std::string& device) {
    m_singInput = device;
    if (!sing_input::Choose(device)) {
        TellChoiceNotSaved();
    }
    if (m_sing.On()) {
        ListenForSinging(true);
    }
}

// The set's own octave when it holds one (a subfolder "octaveN"), else the catalogue's.
void CAurisDlg::PlayToneInOctave(int tone, int octave) {
    m_targetSounding = false;
    const CSoundFolder& set = m_soundSets->Current();
    if (const auto folder = set.Folder(); folder && octave != 4) {
        const std::filesystem::path path =
            *folder / ("octave" + std::to_string(octave)) / CatalogueFileName(tone);
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) {
            PlayPath(path.string());
            return;
        }
    }
    PlayPath(set.PathOf(CatalogueFileName(tone)));
}
