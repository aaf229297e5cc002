// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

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
        return;
    }
    RegisterChoice choice = Registers();
    if (m_session.CourseOn()) {
        choice.octaves = CourseOctaves(choice, m_session.Course().CurrentLevel().number);
    }
    m_soundSets->BeginQuestion(choice, DrawFor::Training);
}

// The question's own tone is named by its octave only, which gives nothing of the answer away;
// any other tone played from the question's set (a wrong guess, a level's new tone) by its name
// too. The catalogue's octave alone, as before octaves could be chosen, adds nothing.
void CAurisDlg::NameOctavePlayed(const session::PlayTone& play) {
    const RegisterChoice choice = Registers();
    if (play.source != session::ToneSource::QuestionSet ||
        (choice.octaves == std::vector<int>{kCatalogueOctave} && !choice.heldOutOctave)) {
        return;
    }
    const int octave = m_soundSets->QuestionOctave();
    const bool question = play.asksQuestion || play.tone == m_session.Quiz().Target();
    const QString named = question ? tr("octave %1").arg(octave)
                                   : TextRef(ToneName(m_language, ToneGroupOf(play.tone))) + u' ' +
                                         QString::number(octave);
    QString status = m_statusEdit->text();
    if (!m_octaveNamed.isEmpty() && status.endsWith(m_octaveNamed)) {
        status.chop(m_octaveNamed.size());
    }
    m_octaveNamed = QStringLiteral(" (") + named + u')';
    m_statusEdit->setText(status + m_octaveNamed);
}
