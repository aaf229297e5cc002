// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/auris_dlg.h"

#include <QCheckBox>
#include <QLineEdit>

void CAurisDlg::OnStart() {
    if (SelfTestRunning()) {
        return;
    }
    // The course counts every question it asks: one is not skipped before its first answer (or
    // its answer window running out).
    if (m_course && m_session.AwaitingAnswer() && m_session.Attempts() == 0) {
        m_statusEdit->setText(tr("Answer this question first: the course counts every one."));
        return;
    }
    m_pauseTimer.stop();
    SetStatus(MsgGuessFrequency);
    const std::optional<int> target = m_course ? StartCourseQuestion() : m_session.Start(Ticked());
    if (!target) {
        SetStatus(MsgChooseToneFirst);
        return;
    }
    BeginQuestionSet();
    PlayTone(*target);
    TargetPlayed();
    StartAnswerWindow();
}

// A wrong guess sounds the chosen tone now and the question's when the pause ends; the window
// goes on handling events meanwhile, so it repaints and Escape or Exit end the run at once.
void CAurisDlg::OnFrequencyButton(int toneIndex) {
    if (SelfTestRunning()) {
        OnSelfTestAnswer(toneIndex);
        return;
    }
    using Kind = GuessDecision::Kind;
    if (CourseTakesGuess(toneIndex)) {
        return;
    }
    const GuessDecision decision = m_session.Guess(toneIndex);
    if (decision.kind == Kind::Right || decision.kind == Kind::Wrong) {
        m_answerTimer.stop();
    }
    switch (decision.kind) {
    case Kind::PressStartFirst:
        SetStatus(MsgPressStartFirst);
        return;
    case Kind::PlayTested:
        PlayTestedTone(decision.play);
        return;
    case Kind::Ignored:
        return;
    case Kind::Right:
        m_pauseTimer.stop();
        SetStatus(MsgRight);
        break;
    case Kind::Wrong:
        SetStatus(MsgWrongChosen);
        PlayTone(decision.play);
        m_replayTone = decision.then;
        m_pauseTimer.start(decision.pause);
        break;
    }
    ShowScore();
}

void CAurisDlg::EndWrongGuessPause() {
    m_environment.pauseEnded(kWrongGuessPause);
    SetStatus(MsgWrongThenNew);
    PlayTone(m_replayTone);
    TargetPlayed();
    StartAnswerWindow();
}

// The question's tone once more, its answer window started afresh; a wrong guess's pause still
// running is cut short by it.
void CAurisDlg::OnReplay() {
    // "Test yourself" plays each question once.
    if (SelfTestRunning()) {
        return;
    }
    const std::optional<int> target = m_session.Replay();
    if (!target) {
        SetStatus(MsgPressStartFirst);
        return;
    }
    m_pauseTimer.stop();
    if (m_course) {
        // The course judges speed from the question's first sound: hearing it again is allowed,
        // but the answer window and the reaction time run on.
        HoldReactionStart();
        PlayTone(*target);
        return;
    }
    PlayTone(*target);
    TargetPlayed();
    StartAnswerWindow();
}

void CAurisDlg::OnTest() {
    m_pauseTimer.stop();
    m_answerTimer.stop();
    m_courseNextTimer.stop();
    SetStatus(m_session.ToggleTestMode() ? MsgTestMode : MsgPressStartButton);
}

void CAurisDlg::OnRange(int limit) {
    m_pauseTimer.stop();
    m_answerTimer.stop();
    m_courseNextTimer.stop();
    m_session.SetRange(limit);
    SetStatus(RangeMessage(limit));
}

void CAurisDlg::ShowScore() {
    m_scoreEdit->setText(
        QString::asprintf("%d / %d", m_session.RightCount(), m_session.TotalCount()));
}

TickedGroups CAurisDlg::Ticked() const {
    TickedGroups ticked{};
    for (int group = 0; group < kToneGroupCount; ++group) {
        ticked[group] = m_toneChecks[group]->isChecked();
    }
    return ticked;
}
