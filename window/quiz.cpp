// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include <QCheckBox>
#include <QLineEdit>

// The quiz's controls hand their events to the session, which decides what follows. A wrong
// guess's pause runs on a timer: the window goes on handling events meanwhile, so it repaints
// and Escape or Exit end the run at once.
void CAurisDlg::OnStart() {
    // The course asks its first question once its level is known.
    if (m_session.CourseOn() && CourseBeingRead()) {
        m_statusEdit->setText(CourseReadingText());
        return;
    }
    Carry(m_session.Start(Ticked()));
}

void CAurisDlg::OnFrequencyButton(int toneIndex) {
    Carry(m_session.Answer(toneIndex, ReactionMs()));
}

void CAurisDlg::OnReplay() {
    Carry(m_session.Replay());
}

void CAurisDlg::OnTest() {
    Carry(m_session.ToggleTestMode());
}

void CAurisDlg::OnRange(int limit) {
    Carry(m_session.SetRange(limit));
}

void CAurisDlg::ShowScore(int right, int total) {
    m_scoreEdit->setText(QString::asprintf("%d / %d", right, total));
}

TickedGroups CAurisDlg::Ticked() const {
    TickedGroups ticked{};
    for (int group = 0; group < kToneGroupCount; ++group) {
        ticked[group] = m_toneChecks[group]->isChecked();
    }
    return ticked;
}
