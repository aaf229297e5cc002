// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "window/control_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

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
    ShowRange();
}

// The range buttons show the range in force: one of them is down at a time.
void CAurisDlg::MarkRangeButtons() {
    auto* oneAtATime = new QButtonGroup(this);
    for (int limit = 2; limit <= kSubStepCount; ++limit) {
        auto* button = qobject_cast<QPushButton*>(GetDlgItem(kIdRange2Button + limit - 2));
        button->setCheckable(true);
        oneAtATime->addButton(button);
    }
    ShowRange();
}

void CAurisDlg::ShowRange() {
    qobject_cast<QPushButton*>(GetDlgItem(kIdRange2Button + m_session.Quiz().Range() - 2))
        ->setChecked(true);
}

// Questions right at the first answer out of the questions asked, as the progress log counts
// them; the retries after a wrong answer apart, in brackets, once there are any.
void CAurisDlg::ShowScore() {
    const CQuizSession& quiz = m_session.Quiz();
    const QLocale locale = WindowLocale();
    QString text = QStringLiteral("%1 / %2").arg(locale.toString(quiz.FirstRightCount()),
                                                 locale.toString(quiz.QuestionCount()));
    const int retries = quiz.TotalCount() - quiz.QuestionCount();
    const int retriesRight = quiz.RightCount() - quiz.FirstRightCount();
    if (retries > 0) {
        text += QStringLiteral(" (%1 / %2)")
                    .arg(locale.toString(retriesRight), locale.toString(retries));
    }
    m_scoreEdit->setText(text);
    m_scoreEdit->setToolTip(
        tr("%1 of %2 questions right at the first answer; retries: %3 right of %4.")
            .arg(locale.toString(quiz.FirstRightCount()), locale.toString(quiz.QuestionCount()),
                 locale.toString(retriesRight), locale.toString(retries)));
}

TickedGroups CAurisDlg::Ticked() const {
    TickedGroups ticked{};
    for (int group = 0; group < kToneGroupCount; ++group) {
        ticked[group] = m_toneChecks[group]->isChecked();
    }
    return ticked;
}
