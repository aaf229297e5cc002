// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"
#include "core/course/course.h"
#include "core/quiz_session.h"
#include "core/session/session_effects.h"
#include "core/session/training_mode.h"
#include "core/test_presets/test_preset.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace session {

// One training session without its window: the mode, the open question, the answer window, the
// pause after a wrong guess, the course's rounds and "Test yourself". It takes the window's
// events and returns what the window is to do about each (play, time, write, show); it never
// waits and reads no clock, so every flow runs in a test with no window and no sleeping.
//
// Which event each mode takes is decided in one place (Refuses); a timer that fires when the
// session no longer runs it (it was stopped while its event was on its way) changes nothing.
class CTrainingSession {
public:
    explicit CTrainingSession(PoolDraw draw);
    // The quiz's draw refers back to the session's course.
    CTrainingSession(const CTrainingSession&) = delete;
    CTrainingSession& operator=(const CTrainingSession&) = delete;

    Mode CurrentMode() const;
    const CQuizSession& Quiz() const { return m_quiz; }
    bool CourseOn() const { return m_course.has_value(); }
    const course::CCourse& Course() const { return *m_course; }
    bool AssessmentOn() const { return m_assessment.has_value(); }
    bool TimerRunning(Timer timer) const { return m_running[static_cast<int>(timer)]; }
    // The answer window questions get now: the user's; in the course 2 s when the user has none.
    std::chrono::milliseconds AnswerWindow() const;
    std::chrono::milliseconds UserAnswerTime() const { return m_answerTime; }

    // Start (the button or N): a new question from the ticked groups, or the course's.
    Effects Start(const TickedGroups& ticked);
    // A frequency button or its key; `reactionMs` is the time since the question's tone was heard.
    Effects Answer(int tone, std::int64_t reactionMs);
    // The one tone of `group` the question awaiting an answer may be (its pool, or the plan of
    // "Test yourself", holds exactly one of that group): a key naming the group answers it.
    std::optional<int> OnlyAnswerOfGroup(int group) const;
    // R: the question's tone once more.
    Effects Replay();
    Effects ToggleTestMode();
    Effects SetRange(int limit);
    // `windowInFront`: a box, window or menu in front holds the learner's answer back.
    Effects TimerFired(Timer timer, bool windowInFront);
    Effects SetAnswerTime(std::chrono::milliseconds window);
    // The log has written a KeepRow, or failed or declined to (kept false); `timeMs` is the
    // row's time. Only kept rows move the course.
    Effects RowSettled(const KeepRow& row, bool kept, std::int64_t timeMs);
    // The question's tone could not be heard (no sound output): the question closes uncounted,
    // nothing more timed for it; its answers already counted stay.
    Effects ToneNotHeard();

    // The course takes the questions over, as the log's rows make it.
    Effects EnterCourse(course::CCourse course);
    // The course as read again (another start, the log forgotten or imported).
    Effects ReplaceCourse(course::CCourse course);
    Effects LeaveCourse();

    // "Test yourself" on the given plan of tones; its end before the last question.
    Effects StartAssessment(std::vector<int> plan);
    // "Test yourself" on a preset's plan: practice trials first, answered but neither scored nor
    // kept; each scored answer a row naming the preset; the noise between trials where the
    // preset has it.
    Effects StartPresetTest(pitchtest::TestPreset preset,
                            std::vector<pitchtest::PlannedTrial> plan);
    // The preset of the run going on; none for the short test or no test.
    const pitchtest::TestPreset* RunningPreset() const;
    Effects EndAssessment();

    // The interval drill's controls: another interval set closes the question; "all
    // frequencies" also leaves Test mode; the cycle leaves Test mode.
    Effects IntervalSetChanged();
    Effects AllFrequencies();
    Effects CyclePressed();
    // Exit or Escape: nothing more is to sound or be timed.
    Effects Close();

private:
    enum class Event {
        Start,
        Answer,
        Replay,
        ToggleTestMode,
        SetRange,
        EnterCourse,
        StartAssessment,
        DrillControl,
    };
    bool Refuses(Event event) const;

    void Emit(Effect effect) { m_out.push_back(std::move(effect)); }
    Effects Take();
    void Begin(Timer timer, std::chrono::milliseconds length);
    void Stop(Timer timer);
    void StopQuestionTimers();
    void CloseQuestion();
    void ScoreShown();
    void StartAnswerWindow();
    void KeepAnswer(const CountedAnswer& answer);
    void AskQuestion();
    void StartCourseQuestion();
    void AnswerSilently(int tone);
    void MissLate();
    void AfterSilentAnswer();
    void CoursePassed();
    void AskAssessmentQuestion();
    void AnswerAssessment(int tone, std::int64_t reactionMs);
    void AnswerPresetTrial(int tone, std::int64_t reactionMs);
    void FinishAssessment();

    PoolDraw m_draw;
    CQuizSession m_quiz;
    std::vector<Effect> m_out;
    std::array<bool, kTimerCount> m_running{};
    std::chrono::milliseconds m_answerTime{0};
    // The window the open question is timed by (0 for none): a late miss's reaction time, and
    // kept with each answer's row.
    std::chrono::milliseconds m_runningAnswerTime{0};
    // The tone that sounds again when the pause after a wrong guess ends.
    int m_replayTone = 0;
    // The reaction time of the answer being handled, for its row.
    std::int64_t m_reactionMs = 0;

    std::optional<course::CCourse> m_course;
    bool m_courseFeedback = true;
    // A silent round's answer waits for the log before the round goes on.
    bool m_awaitingSilentRow = false;

    struct AssessmentRun {
        std::vector<int> plan; // tone indices, in the order played
        // A preset's run: the preset and its trials, one per entry of `plan`, and the scored
        // answers so far.
        std::optional<pitchtest::TestPreset> preset;
        std::vector<pitchtest::PlannedTrial> trials;
        std::vector<pitchtest::TestAnswer> presetAnswers;
        std::size_t asked = 0; // questions whose tone has been played
        bool awaitingAnswer = false;
        std::vector<AssessmentAnswer> answers;
    };
    std::optional<AssessmentRun> m_assessment;

    Effects BeginAssessment(AssessmentRun run);
};

} // namespace session
