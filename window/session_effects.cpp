// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "window/feedback_text.h"
#include "window/sound_set_menu.h"
#include "window/texts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QThread>

#include <type_traits>
#include <variant>

// Carries out the session's effects in the order given. A row goes to the log's writer, and the
// session hears what became of it once it is written; a row not written at all is told back
// once the effects of the event that asked for it are done.
void CAurisDlg::Carry(session::Effects effects) {
    // The session, its timers and the widgets belong to the window's thread alone.
    Q_ASSERT(QThread::currentThread() == thread());
    // Refused rows wait here because RowSettled returns effects of its own; carried out inside the
    // loop, they would run between the remaining effects of this event.
    std::vector<session::KeepRow> notWritten;
    for (const session::Effect& effect : effects) {
        std::visit(
            [&](const auto& what) {
                using Kind = std::decay_t<decltype(what)>;
                if constexpr (std::is_same_v<Kind, session::Say>) {
                    Say(what);
                } else if constexpr (std::is_same_v<Kind, session::PlayTone>) {
                    if (what.source == session::ToneSource::QuestionSet) {
                        PlayTone(what.tone, what.asksQuestion);
                    } else {
                        PlayTestedTone(what.tone);
                    }
                    // Adds the octave to the status line as it stands at this moment, so a Say
                    // earlier in the list is kept and a later one replaces the text together with
                    // the octave. Tones from other sources are passed over inside the call.
                    NameOctavePlayed(what);
                } else if constexpr (std::is_same_v<Kind, session::PlayPlannedTone>) {
                    PlayPlannedTone(what.trial);
                } else if constexpr (std::is_same_v<Kind, session::PlayNoise>) {
                    PlaySelfTestNoise();
                } else if constexpr (std::is_same_v<Kind, session::DrawQuestionSet>) {
                    // Has to come before the PlayTone of the same question, because
                    // NameOctavePlayed reads the octave that this draw settles. In the other order
                    // the status line would name the previous question's octave.
                    DrawQuestionRegister();
                } else if constexpr (std::is_same_v<Kind, session::StartReactionClock>) {
                    TargetPlayed();
                } else if constexpr (std::is_same_v<Kind, session::HoldReactionClock>) {
                    HoldReactionStart();
                } else if constexpr (std::is_same_v<Kind, session::StartTimer>) {
                    StartSessionTimer(what.timer, what.length);
                } else if constexpr (std::is_same_v<Kind, session::StopTimer>) {
                    // The enumerator's value is the index into m_sessionTimers, here as in
                    // StartSessionTimer, so the array needs a timer for each enumerator.
                    m_sessionTimers[static_cast<int>(what.timer)].stop();
                } else if constexpr (std::is_same_v<Kind, session::KeepRow>) {
                    // Read once, so the row handed to the writer and its entry in m_rowsOnTheirWay
                    // carry the same time.
                    const std::int64_t answeredMs = UtcNowMs();
                    // A ticket means the writer took the row, which is then remembered under that
                    // ticket until its outcome is known. No ticket means it was not taken at all.
                    if (const auto ticket = KeepRow(what, answeredMs)) {
                        m_rowsOnTheirWay.emplace(*ticket, RowOnItsWay{what, answeredMs});
                    } else {
                        notWritten.push_back(what);
                    }
                } else if constexpr (std::is_same_v<Kind, session::ShowScore>) {
                    ShowScore();
                } else if constexpr (std::is_same_v<Kind, session::ShowCourse>) {
                    ShowCourse();
                } else if constexpr (std::is_same_v<Kind, session::AssessmentRunning>) {
                    OnAssessmentRunning(what.running);
                } else if constexpr (std::is_same_v<Kind, session::ShowAssessmentResult>) {
                    ShowSelfTestResult(what.result);
                } else if constexpr (std::is_same_v<Kind, session::ShowPresetResult>) {
                    ShowPresetResult(what);
                } else {
                    // The condition depends on Kind, so it is checked only for a type that reaches
                    // this branch: a new kind of effect without a branch above stops the build
                    // instead of being dropped at run time.
                    static_assert(!sizeof(Kind), "an effect the window does not carry out");
                }
            },
            effect);
    }
    for (const session::KeepRow& row : notWritten) {
        // The answer may bring new effects, even further rows to keep. Each nested call has its
        // own list of refused rows, so this loop is not disturbed.
        Carry(m_session.RowSettled(row, false, 0));
    }
}

// The tests' environment may shorten what the window really waits for an answer window or the
// noise; the pause after a wrong guess is told when it ends.
void CAurisDlg::StartSessionTimer(session::Timer timer, std::chrono::milliseconds length) {
    using session::Timer;
    // Only the real wait changes below; the session is not told of it. A wrong guess's pause takes
    // neither branch and waits for the length given.
    std::chrono::milliseconds wait = length;
    if (timer == Timer::AnswerWindow) {
        wait = m_environment.answerWait(length);
    } else if (timer == Timer::AssessmentGap) {
        wait = m_environment.noiseWait(length);
    }
    m_sessionTimers[static_cast<int>(timer)].start(wait);
}

void CAurisDlg::OnSessionTimer(session::Timer timer) {
    // Asked before TimerFired, which tells the session that the time is up. A timer the session no
    // longer counts as running is not reported as an ended pause. What is reported is the fixed
    // length kWrongGuessPause, not a measured time.
    if (timer == session::Timer::WrongGuessPause && m_session.TimerRunning(timer)) {
        m_environment.pauseEnded(kWrongGuessPause);
    }
    // The session gets the timer and whether something covers the window, and decides by itself
    // what follows.
    Carry(m_session.TimerFired(timer, AnotherWindowInFront()));
}

bool CAurisDlg::AnotherWindowInFront() const {
    const QWidget* modal = QApplication::activeModalWidget();
    // This dialog may itself be the active modal widget, which does not count as another window.
    // An open popup, such as a menu or a combo box's list, does; a window that is not modal goes
    // unnoticed.
    return (modal != nullptr && modal != this) || QApplication::activePopupWidget() != nullptr;
}

void CAurisDlg::Say(const session::Say& say) {
    using session::Line;
    // There is no default case: a line not listed would leave the status text as it was, and a
    // compiler can warn of the missing enumerator. What `first` and `second` hold depends on the
    // line, and several lines use neither.
    switch (say.line) {
    case Line::GuessFrequency:
        SetStatus(MsgGuessFrequency);
        return;
    case Line::ChooseToneFirst:
        SetStatus(MsgChooseToneFirst);
        return;
    case Line::PressStartFirst:
        SetStatus(MsgPressStartFirst);
        return;
    case Line::PressStartButton:
        SayPressStart();
        return;
    case Line::TestMode:
        SetStatus(MsgTestMode);
        return;
    case Line::Right:
        SetStatus(MsgRight);
        return;
    case Line::WrongChosen:
        m_statusEdit->setText(WrongAnswerText(m_language, say.first, say.second));
        return;
    case Line::WrongThenNew:
        m_statusEdit->setText(SameQuestionAgainText());
        return;
    case Line::TooLate:
        // The window's locale goes along so that the number is written in the manner of the
        // interface's language.
        m_statusEdit->setText(TooLateText(say.first, WindowLocale()));
        return;
    case Line::Range:
        SetStatus(RangeMessage(say.first));
        return;
    case Line::AnswerCourseQuestionFirst:
        m_statusEdit->setText(tr("Answer this question first: the course counts every one."));
        return;
    case Line::CourseQuestion:
        m_statusEdit->setText(CourseQuestionText(say));
        return;
    case Line::CourseAnswerNoted:
        m_statusEdit->setText(tr("Answer noted; the next question follows."));
        return;
    case Line::CourseRoundOver:
        // The first arg() fills %1 and the second %2, so `first` 7 and `second` 10 read "7 of 10
        // right". Swapping the calls would swap the numbers, in the three texts below as well.
        m_statusEdit->setText(
            tr("Round without feedback over: %1 of %2 right. Press \"Start\" for a round "
               "with feedback.")
                .arg(say.first)
                .arg(say.second));
        return;
    case Line::CourseLevelPassed:
        m_statusEdit->setText(CoursePassedText());
        return;
    case Line::CourseTopPassed:
        m_statusEdit->setText(
            tr("The top level is passed: there is no higher one, and the course goes on at it."));
        return;
    case Line::AssessmentQuestion:
        // `first` is the question's number and `second` the total: 5 and 36 read "question 5 of
        // 36".
        m_statusEdit->setText(tr("Test yourself: question %1 of %2. Each tone plays once.")
                                  .arg(say.first)
                                  .arg(say.second));
        return;
    case Line::AssessmentEndedEarly:
        m_statusEdit->setText(tr("The test was ended before its last question."));
        return;
    case Line::PresetPractice:
        m_statusEdit->setText(tr("Practice trial %1 of %2: not scored. Each tone plays once.")
                                  .arg(say.first)
                                  .arg(say.second));
        return;
    case Line::PresetTrial:
        m_statusEdit->setText(tr("Test yourself: trial %1 of %2. Each tone plays once.")
                                  .arg(say.first)
                                  .arg(say.second));
        return;
    }
}
