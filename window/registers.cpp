// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "core/tested_octave.h"
#include "window/registers_menu.h"
#include "window/sound_set_menu.h"

#include <QLineEdit>
#include <QMenu>

void CAurisDlg::AddRegistersMenu() {
    if (QMenu* systemMenu = GetSystemMenu()) {
        m_registers = new CRegistersMenu(
            *systemMenu,
            {[this] { return m_soundSets->SetsBeside(); }, [this] { TellChoiceNotSaved(); }}, this);
    }
}

RegisterChoice CAurisDlg::Registers() const {
    return m_registers != nullptr ? m_registers->Choice() : RegisterChoice();
}

// "Test yourself" plays what training holds out; the course opens the chosen octaves to its
// questions level by level.
void CAurisDlg::DrawQuestionRegister() {
    if (m_session.AssessmentOn()) {
        m_soundSets->BeginQuestion(Registers(), DrawFor::Assessment);
        m_lastQuestionOctave = m_soundSets->QuestionOctave();
        return;
    }
    RegisterChoice choice = Registers();
    if (m_session.CourseOn()) {
        choice.octaves = CourseOctaves(choice, m_session.Course().CurrentLevel().number);
    }
    m_soundSets->BeginQuestion(choice, DrawFor::Training);
    m_lastQuestionOctave = m_soundSets->QuestionOctave();
}

bool CAurisDlg::OctavesChosen() const {
    const RegisterChoice choice = Registers();
    return choice.octaves != std::vector<int>{kCatalogueOctave} || choice.heldOutOctave;
}

int CAurisDlg::TestModeOctave() const {
    const RegisterChoice choice = Registers();
    const std::optional<std::filesystem::path> set = m_soundSets->Current().Folder();
    const std::vector<int> held =
        OctavesChosen() && set ? OctavesHeld(*set) : std::vector<int>{kCatalogueOctave};
    return TestedOctave(choice, m_lastQuestionOctave, held);
}

// The question's own tone is named by its octave only, which gives nothing of the answer away;
// any other tone played from the question's set (a wrong guess, a level's new tone) by its name
// too. The catalogue's octave alone, as before octaves could be chosen, adds nothing.
void CAurisDlg::NameOctavePlayed(const session::PlayTone& play) {
    if (play.source != session::ToneSource::QuestionSet || !OctavesChosen()) {
        return;
    }
    const int octave = m_soundSets->QuestionOctave();
    const bool question = play.asksQuestion || play.tone == m_session.Quiz().Target();
    NameOctave(question ? tr("octave %1").arg(octave)
                        : TextRef(ToneName(m_language, ToneGroupOf(play.tone))) + u' ' +
                              QString::number(octave));
}

void CAurisDlg::NameOctave(const QString& named) {
    QString status = m_statusEdit->text();
    if (!m_octaveNamed.isEmpty() && status.endsWith(m_octaveNamed)) {
        status.chop(m_octaveNamed.size());
    }
    m_octaveNamed = QStringLiteral(" (") + named + u')';
    m_statusEdit->setText(status + m_octaveNamed);
}
