// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/training_session.h"

#include "core/course/course_draw.h"
#include "core/progress_recorder.h"

#include <algorithm>
#include <utility>

namespace session {

namespace {

// In a round without feedback, the next question follows an answer after this pause.
constexpr std::chrono::milliseconds kNextQuestionPause{1000};

} // namespace

CTrainingSession::CTrainingSession(PoolDraw draw) : m_draw(draw), m_quiz(std::move(draw)) {
    m_quiz.SetAnswerObserver([this](const CountedAnswer& answer) { KeepAnswer(answer); });
}

Mode CTrainingSession::CurrentMode() const {
    if (m_assessment) {
        return Mode::Assessment;
    }
    if (m_quiz.TestMode()) {
        return Mode::TestMode;
    }
    if (m_course) {
        const bool inQuestion =
            m_quiz.AwaitingAnswer() || m_awaitingSilentRow || TimerRunning(Timer::CourseNext);
        const bool feedback = inQuestion ? m_courseFeedback : m_course->NextRoundGivesFeedback();
        return feedback ? Mode::CourseWithFeedback : Mode::CourseSilent;
    }
    return Mode::Quiz;
}

// "Test yourself" asks its own questions and plays each once: nothing else may ask, replay or
// switch modes under it.
bool CTrainingSession::Refuses(Event event) const {
    if (!m_assessment) {
        return false;
    }
    switch (event) {
    case Event::Start:
    case Event::Replay:
    case Event::ToggleTestMode:
    case Event::StartAssessment:
    case Event::DrillControl:
        return true;
    case Event::Answer:
    case Event::SetRange:
    case Event::EnterCourse:
        break;
    }
    return false;
}

std::chrono::milliseconds CTrainingSession::AnswerWindow() const {
    if (m_course && m_answerTime <= std::chrono::milliseconds(0)) {
        return course::kDefaultAnswerWindow;
    }
    return m_answerTime;
}

Effects CTrainingSession::Take() {
    Effects effects = std::move(m_out);
    m_out.clear();
    return effects;
}

void CTrainingSession::Begin(Timer timer, std::chrono::milliseconds length) {
    m_running[static_cast<int>(timer)] = true;
    Emit(StartTimer{timer, length});
}

void CTrainingSession::Stop(Timer timer) {
    if (m_running[static_cast<int>(timer)]) {
        m_running[static_cast<int>(timer)] = false;
        Emit(StopTimer{timer});
    }
}

void CTrainingSession::StopQuestionTimers() {
    Stop(Timer::WrongGuessPause);
    Stop(Timer::AnswerWindow);
    Stop(Timer::CourseNext);
}

// A closed question has nothing left to time: no replay after a pause, no answer window.
void CTrainingSession::CloseQuestion() {
    m_quiz.CloseQuestion();
    Stop(Timer::WrongGuessPause);
    Stop(Timer::AnswerWindow);
}

void CTrainingSession::ScoreShown() {
    Emit(ShowScore{m_quiz.RightCount(), m_quiz.TotalCount()});
}

void CTrainingSession::StartAnswerWindow() {
    const std::chrono::milliseconds window = AnswerWindow();
    if (window > std::chrono::milliseconds(0) && m_quiz.AwaitingAnswer()) {
        m_runningAnswerTime = window;
        Begin(Timer::AnswerWindow, window);
    } else {
        m_runningAnswerTime = std::chrono::milliseconds(0);
        Stop(Timer::AnswerWindow);
    }
}

// Told by the quiz as an answer is counted, before any tone it leads to: the row is written
// first. A late miss's reaction time is the answer window that ran out.
void CTrainingSession::KeepAnswer(const CountedAnswer& answer) {
    const std::int64_t window = m_runningAnswerTime.count();
    Emit(KeepRow{answer, m_course ? progress::TrialMode::Course : progress::TrialMode::Quiz,
                 answer.late ? window : m_reactionMs, window});
}

Effects CTrainingSession::Start(const TickedGroups& ticked) {
    if (Refuses(Event::Start)) {
        return Take();
    }
    // The course counts every question it asks: one is not skipped before its first answer (or
    // its answer window running out).
    if (m_course && m_quiz.AwaitingAnswer() && m_quiz.Attempts() == 0) {
        Emit(Say{Line::AnswerCourseQuestionFirst});
        return Take();
    }
    Stop(Timer::WrongGuessPause);
    if (m_course) {
        StartCourseQuestion();
        return Take();
    }
    Emit(Say{Line::GuessFrequency});
    if (!m_quiz.Start(ticked)) {
        Emit(Say{Line::ChooseToneFirst});
        Stop(Timer::AnswerWindow);
        return Take();
    }
    AskQuestion();
    return Take();
}

// The open question's tone, from a set drawn for it, timed from its sound.
void CTrainingSession::AskQuestion() {
    Emit(DrawQuestionSet{});
    Emit(PlayTone{m_quiz.Target(), ToneSource::QuestionSet, true});
    Emit(StartReactionClock{});
    StartAnswerWindow();
}

// A question on the level's pool, drawn by the course's weights, in the round the course is in.
void CTrainingSession::StartCourseQuestion() {
    Stop(Timer::CourseNext);
    m_awaitingSilentRow = false;
    m_courseFeedback = m_course->NextRoundGivesFeedback();
    const int number = m_course->AnsweredInRound() % course::kRoundLength + 1;
    Emit(Say{Line::CourseQuestion, number, course::kRoundLength, m_courseFeedback});
    m_quiz.Start(m_course->CurrentLevel().tones);
    AskQuestion();
}

// A wrong guess sounds the chosen tone now and the question's when the pause ends.
Effects CTrainingSession::Answer(int tone, std::int64_t reactionMs) {
    m_reactionMs = reactionMs;
    if (m_assessment) {
        AnswerAssessment(tone, reactionMs);
        return Take();
    }
    if (m_course && !m_courseFeedback && !m_quiz.TestMode()) {
        if (m_quiz.AwaitingAnswer()) {
            AnswerSilently(tone);
            return Take();
        }
        // Clicks while the next question is on its way are not answers.
        if (m_awaitingSilentRow || TimerRunning(Timer::CourseNext)) {
            return Take();
        }
    }
    using Kind = GuessDecision::Kind;
    const GuessDecision decision = m_quiz.Guess(tone);
    switch (decision.kind) {
    case Kind::PressStartFirst:
        Emit(Say{Line::PressStartFirst});
        break;
    case Kind::PlayTested:
        Emit(PlayTone{decision.play, ToneSource::CurrentSet});
        break;
    case Kind::Ignored:
        break;
    case Kind::Right:
        Stop(Timer::AnswerWindow);
        Stop(Timer::WrongGuessPause);
        Emit(Say{Line::Right});
        ScoreShown();
        break;
    case Kind::Wrong:
        Stop(Timer::AnswerWindow);
        Emit(Say{Line::WrongChosen, tone, m_quiz.Target()});
        Emit(PlayTone{decision.play});
        m_replayTone = decision.then;
        Begin(Timer::WrongGuessPause, decision.pause);
        ScoreShown();
        break;
    }
    return Take();
}

std::optional<int> CTrainingSession::OnlyAnswerOfGroup(int group) const {
    if (m_assessment) {
        return m_assessment->awaitingAnswer ? OnlyToneOfGroup(m_assessment->plan, group)
                                            : std::nullopt;
    }
    return m_quiz.OnlyToneOfGroup(group);
}

// In a round without feedback an answer is counted and kept, and nothing tells whether it was
// right: no tone plays and the score waits for the round's end. The round goes on once the
// log has had the answer (RowSettled).
void CTrainingSession::AnswerSilently(int tone) {
    Stop(Timer::AnswerWindow);
    m_quiz.Guess(tone);
    m_quiz.CloseQuestion();
    m_awaitingSilentRow = true;
}

void CTrainingSession::AfterSilentAnswer() {
    if (m_course->AnsweredInRound() == course::kRoundLength) {
        ScoreShown();
        Emit(Say{Line::CourseRoundOver, m_course->RightInRound(), course::kRoundLength});
        return;
    }
    Emit(Say{Line::CourseAnswerNoted});
    Begin(Timer::CourseNext, kNextQuestionPause);
}

// The question's tone once more, its answer window started afresh; a wrong guess's pause still
// running is cut short by it.
Effects CTrainingSession::Replay() {
    if (Refuses(Event::Replay)) {
        return Take();
    }
    const std::optional<int> target = m_quiz.Replay();
    if (!target) {
        Emit(Say{Line::PressStartFirst});
        return Take();
    }
    Stop(Timer::WrongGuessPause);
    if (m_course) {
        // The course judges speed from the question's first sound: hearing it again is allowed,
        // but the answer window and the reaction time run on.
        Emit(HoldReactionClock{});
        Emit(PlayTone{*target});
        return Take();
    }
    Emit(PlayTone{*target});
    Emit(StartReactionClock{});
    StartAnswerWindow();
    return Take();
}

Effects CTrainingSession::ToggleTestMode() {
    if (Refuses(Event::ToggleTestMode)) {
        return Take();
    }
    StopQuestionTimers();
    Emit(Say{m_quiz.ToggleTestMode() ? Line::TestMode : Line::PressStartButton});
    return Take();
}

Effects CTrainingSession::SetRange(int limit) {
    if (Refuses(Event::SetRange)) {
        return Take();
    }
    StopQuestionTimers();
    m_quiz.SetRange(limit);
    Emit(Say{Line::Range, limit});
    return Take();
}

Effects CTrainingSession::TimerFired(Timer timer, bool windowInFront) {
    if (!TimerRunning(timer)) {
        return Take();
    }
    m_running[static_cast<int>(timer)] = false;
    switch (timer) {
    case Timer::WrongGuessPause:
        Emit(Say{Line::WrongThenNew});
        Emit(PlayTone{m_replayTone});
        Emit(StartReactionClock{});
        StartAnswerWindow();
        break;
    case Timer::AnswerWindow:
        // A box, window or menu in front holds the answer back: the question is set aside, not
        // counted as a miss.
        if (windowInFront) {
            CloseQuestion();
            Stop(Timer::CourseNext);
            Emit(Say{Line::PressStartButton});
            break;
        }
        MissLate();
        break;
    case Timer::CourseNext:
        // The next question waits for a box, window or menu in front to close.
        if (windowInFront) {
            Begin(Timer::CourseNext, kNextQuestionPause);
            break;
        }
        return Start(TickedGroups{});
    case Timer::AssessmentGap:
        AskAssessmentQuestion();
        break;
    }
    return Take();
}

// No answer in time counts as a miss; the question's tone sounds again and its window starts
// afresh, as after a wrong guess. In a silent round the round goes on instead.
void CTrainingSession::MissLate() {
    if (m_course && !m_courseFeedback && m_quiz.AwaitingAnswer()) {
        m_quiz.MissLate();
        m_quiz.CloseQuestion();
        m_awaitingSilentRow = true;
        return;
    }
    if (const std::optional<int> target = m_quiz.MissLate()) {
        Emit(Say{Line::TooLate, static_cast<int>(m_runningAnswerTime.count())});
        ScoreShown();
        Emit(PlayTone{*target});
        Emit(StartReactionClock{});
        StartAnswerWindow();
    }
}

// Takes effect from the next time a question's tone starts. The course judges each answer by
// the window kept with it, so the answers already given stand as they were judged.
Effects CTrainingSession::SetAnswerTime(std::chrono::milliseconds window) {
    m_answerTime = window;
    if (window <= std::chrono::milliseconds(0) && !m_course) {
        Stop(Timer::AnswerWindow);
    }
    return Take();
}

// The course is what its kept rows make it: an answer the log did not keep would be undone at
// the next reading of the log.
Effects CTrainingSession::RowSettled(const KeepRow& row, bool kept, std::int64_t timeMs) {
    if (row.mode != progress::TrialMode::Course || !m_course) {
        return Take();
    }
    if (kept) {
        const course::Step step =
            m_course->Add(TrialOf(row.answer, timeMs, row.reactionMs, row.mode, row.answerWindowMs),
                          progress::LocalDay(timeMs));
        if (step.passed) {
            m_awaitingSilentRow = false;
            CoursePassed();
            return Take();
        }
    }
    if (m_awaitingSilentRow) {
        m_awaitingSilentRow = false;
        AfterSilentAnswer();
    }
    return Take();
}

Effects CTrainingSession::ToneNotHeard() {
    if (m_assessment || !m_quiz.AwaitingAnswer()) {
        return Take();
    }
    StopQuestionTimers();
    m_quiz.CloseQuestion();
    return Take();
}

// The level passed is shown and the next level's new tone played once, so that the learner
// hears it before meeting it in the questions.
void CTrainingSession::CoursePassed() {
    StopQuestionTimers();
    m_quiz.CloseQuestion();
    ScoreShown();
    Emit(ShowCourse{});
    if (m_course->TopPassed()) {
        Emit(Say{Line::CourseTopPassed});
        return;
    }
    Emit(Say{Line::CourseLevelPassed});
    Emit(PlayTone{m_course->CurrentLevel().newTones.front()});
}

// The question and Test mode end, and the course's weights draw the questions.
Effects CTrainingSession::EnterCourse(course::CCourse course) {
    if (Refuses(Event::EnterCourse)) {
        return Take();
    }
    StopQuestionTimers();
    m_quiz.CloseQuestionAndTestMode();
    m_awaitingSilentRow = false;
    m_course.emplace(std::move(course));
    m_quiz.SetDraw([this](int) { return course::WeightedPosition(m_course->Weights(), m_draw); });
    Emit(ShowCourse{});
    return Take();
}

Effects CTrainingSession::ReplaceCourse(course::CCourse course) {
    if (m_course) {
        m_course.emplace(std::move(course));
        m_awaitingSilentRow = false;
        Emit(ShowCourse{});
    }
    return Take();
}

Effects CTrainingSession::LeaveCourse() {
    m_course.reset();
    m_awaitingSilentRow = false;
    StopQuestionTimers();
    m_quiz.CloseQuestionAndTestMode();
    m_quiz.SetDraw(m_draw);
    Emit(Say{Line::PressStartButton});
    return Take();
}

Effects CTrainingSession::StartAssessment(std::vector<int> plan) {
    AssessmentRun run;
    run.plan = std::move(plan);
    return BeginAssessment(std::move(run));
}

Effects CTrainingSession::StartPresetTest(pitchtest::TestPreset preset,
                                          std::vector<pitchtest::PlannedTrial> plan) {
    AssessmentRun run;
    for (const pitchtest::PlannedTrial& trial : plan) {
        run.plan.push_back(trial.tone);
    }
    run.preset = std::move(preset);
    run.trials = std::move(plan);
    return BeginAssessment(std::move(run));
}

// The quiz's question, its pause and its answer window end; the drill's cycle waits for the
// test's end.
Effects CTrainingSession::BeginAssessment(AssessmentRun run) {
    if (Refuses(Event::StartAssessment) || run.plan.empty()) {
        return Take();
    }
    StopQuestionTimers();
    m_quiz.CloseQuestionAndTestMode();
    m_awaitingSilentRow = false;
    m_assessment = std::move(run);
    Emit(AssessmentRunning{true});
    AskAssessmentQuestion();
    return Take();
}

const pitchtest::TestPreset* CTrainingSession::RunningPreset() const {
    return m_assessment && m_assessment->preset ? &*m_assessment->preset : nullptr;
}

void CTrainingSession::AskAssessmentQuestion() {
    AssessmentRun& run = *m_assessment;
    const int target = run.plan[run.asked];
    ++run.asked;
    if (run.preset) {
        const pitchtest::PlannedTrial& trial = run.trials[run.asked - 1];
        const auto practice = static_cast<int>(std::count_if(
            run.trials.begin(), run.trials.end(), [](const auto& t) { return t.practice; }));
        const auto before = static_cast<int>(std::count_if(
            run.trials.begin(), run.trials.begin() + static_cast<std::ptrdiff_t>(run.asked),
            [&](const auto& t) { return t.practice == trial.practice; }));
        const int total = static_cast<int>(run.trials.size());
        Emit(trial.practice ? Say{Line::PresetPractice, before, practice}
                            : Say{Line::PresetTrial, before, total - practice});
        Emit(PlayPlannedTone{trial});
        Emit(StartReactionClock{});
        run.awaitingAnswer = true;
        return;
    }
    Emit(Say{Line::AssessmentQuestion, static_cast<int>(run.asked),
             static_cast<int>(run.plan.size())});
    // With a mix of sets, each question is played from one drawn for it.
    Emit(DrawQuestionSet{});
    Emit(PlayTone{target, ToneSource::QuestionSet, true});
    Emit(StartReactionClock{});
    run.awaitingAnswer = true;
}

// One answer per question, kept with no word about it; the noise follows, then the next
// question, or after the last one the result.
void CTrainingSession::AnswerAssessment(int tone, std::int64_t reactionMs) {
    AssessmentRun& run = *m_assessment;
    if (!run.awaitingAnswer) {
        return;
    }
    if (run.preset) {
        AnswerPresetTrial(tone, reactionMs);
        return;
    }
    run.awaitingAnswer = false;
    const int target = run.plan[run.asked - 1];
    run.answers.push_back({target, tone, reactionMs});
    // As in every other row, right means the very tone; the test's score gives the group its
    // credit.
    Emit(KeepRow{{target, tone, 1, tone == target}, progress::TrialMode::Assessment, reactionMs});
    if (run.asked < run.plan.size()) {
        Emit(PlayNoise{});
        Begin(Timer::AssessmentGap, kAssessmentNoiseLength + kAssessmentGapAfterNoise);
        return;
    }
    const AssessmentResult result = Assess(run.answers);
    FinishAssessment();
    Emit(Say{Line::PressStartButton});
    Emit(ShowAssessmentResult{result});
}

// A practice trial's answer is taken and forgotten; a scored one is kept as a row that names the
// preset and where its tone played. The row's `correct` is the very tone, as in every row.
void CTrainingSession::AnswerPresetTrial(int tone, std::int64_t reactionMs) {
    AssessmentRun& run = *m_assessment;
    run.awaitingAnswer = false;
    const pitchtest::PlannedTrial& trial = run.trials[run.asked - 1];
    if (!trial.practice) {
        run.presetAnswers.push_back({trial, tone, reactionMs});
        KeepRow row{
            {trial.tone, tone, 1, tone == trial.tone}, progress::TrialMode::Assessment, reactionMs};
        row.preset = run.preset->id;
        row.planned = trial;
        Emit(std::move(row));
    }
    if (run.asked < run.plan.size()) {
        if (run.preset->noiseBetween) {
            Emit(PlayNoise{});
            Begin(Timer::AssessmentGap, kAssessmentNoiseLength + kAssessmentGapAfterNoise);
        } else {
            Begin(Timer::AssessmentGap, kAssessmentGapAfterNoise);
        }
        return;
    }
    ShowPresetResult result{run.preset->id, std::move(run.presetAnswers)};
    FinishAssessment();
    Emit(Say{Line::PressStartButton});
    Emit(std::move(result));
}

void CTrainingSession::FinishAssessment() {
    Stop(Timer::AssessmentGap);
    m_assessment.reset();
    Emit(AssessmentRunning{false});
}

Effects CTrainingSession::EndAssessment() {
    if (m_assessment) {
        FinishAssessment();
        Emit(Say{Line::AssessmentEndedEarly});
    }
    return Take();
}

Effects CTrainingSession::IntervalSetChanged() {
    if (!Refuses(Event::DrillControl)) {
        CloseQuestion();
    }
    return Take();
}

Effects CTrainingSession::AllFrequencies() {
    if (!Refuses(Event::DrillControl)) {
        CloseQuestion();
        m_quiz.LeaveTestMode();
    }
    return Take();
}

Effects CTrainingSession::CyclePressed() {
    if (!Refuses(Event::DrillControl)) {
        m_quiz.LeaveTestMode();
    }
    return Take();
}

Effects CTrainingSession::Close() {
    StopQuestionTimers();
    Stop(Timer::AssessmentGap);
    return Take();
}

} // namespace session
