// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/sound/default_sound_devices.h"
#include "ui/sing_view.h"
#include "window/catalogue.h"
#include "window/sing_listener.h"
#include "window/sound_set_menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <type_traits>

// Sing in the window menu: a window of its own names a tone from the ticked groups and range,
// listens on the default input while it is open, and gives the verdict on what was held. The
// input opens with it and closes with it.
void CAurisDlg::AddSingMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr) {
        return;
    }
    m_singEntry = systemMenu->addAction(QString());
    connect(m_singEntry, &QAction::triggered, this, [this] { OnSingMenu(); });
}

void CAurisDlg::NameSingMenu() {
    if (m_singEntry != nullptr) {
        m_singEntry->setText(tr("Sing"));
    }
}

void CAurisDlg::OnSingMenu() {
    if (m_singView) {
        m_singView->raise();
        m_singView->activateWindow();
        return;
    }
    m_singView = new CSingView(this);
    m_singView->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_singView, &CSingView::NextTone, this,
            [this] { CarrySing(m_sing.Next(Ticked(), m_session.Quiz().Range())); });
    connect(m_singView, &QDialog::finished, this, [this] { CarrySing(m_sing.End()); });
    m_singView->show();
    CarrySing(m_sing.Begin(Ticked(), m_session.Quiz().Range()));
}

// "Fa#" for a tone's first sub-step, "Fa# 3" for another.
QString CAurisDlg::SungToneName(int tone) const {
    const QString name = TextRef(ToneName(m_language, ToneGroupOf(tone)));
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
            [this](const auto& what) {
                using Kind = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<Kind, Listen>) {
                    ListenForSinging(what.on);
                } else if (!m_sing.On() || !m_singView) {
                    // An input that could not open has ended Sing and closed its window.
                } else if constexpr (std::is_same_v<Kind, Prompt>) {
                    m_singListener->Restart();
                    m_singPromptSeconds = m_singListener->Seconds();
                    m_singView->SetPrompt(tr("Sing: %1").arg(SungToneName(what.tone)));
                    m_singView->ShowLine(tr("Sing the named tone and hold it."));
                } else if constexpr (std::is_same_v<Kind, ShowHeard>) {
                    m_singView->ShowLine(HeardText(what.heard));
                } else if constexpr (std::is_same_v<Kind, ShowVerdict>) {
                    const QString sung = SungToneName(what.sung);
                    m_singView->ShowVerdict((what.correct
                                                 ? tr("Right: %1, %2 cents.")
                                                 : tr("Wrong: you sang %1, %2 cents from %3."))
                                                .arg(sung, QString::asprintf("%+.0f", what.cents),
                                                     SungToneName(what.target)),
                                            what.correct, what.cents);
                } else if constexpr (std::is_same_v<Kind, PlayNamed>) {
                    PlayToneInOctave(what.tone, what.octave);
                } else if constexpr (std::is_same_v<Kind, KeepSungRow>) {
                    KeepSungAnswer(what);
                } else if constexpr (std::is_same_v<Kind, ChooseToneFirst>) {
                    m_singView->SetPrompt(QString());
                    m_singView->ShowLine(Message(MsgChooseToneFirst));
                } else {
                    static_assert(!sizeof(Kind), "a Sing effect the window does not carry out");
                }
            },
            effect);
    }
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

// An input that cannot open is told in one box with its cause, and Sing ends.
void CAurisDlg::ListenForSinging(bool on) {
    if (!on) {
        if (m_singListener != nullptr) {
            m_singListener->Close();
        }
        return;
    }
    if (m_singListener == nullptr) {
        m_singListener = new CSingListener(MakeDefaultSoundInput(), this);
        connect(m_singListener, &CSingListener::Level, this, [this](double db) {
            if (m_singView) {
                m_singView->SetLevel(db);
            }
        });
        connect(
            m_singListener, &CSingListener::Heard, this, [this](const sing::SingOutcome& heard) {
                const double onset = heard.onset.value_or(m_singListener->Seconds());
                const auto reactionMs =
                    static_cast<std::int64_t>(std::max(0.0, onset - m_singPromptSeconds) * 1000);
                CarrySing(m_sing.Heard(heard, reactionMs, m_singView && m_singView->FeedbackOn()));
            });
    }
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
