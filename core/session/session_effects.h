// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"
#include "core/progress/trial_mode.h"
#include "core/quiz_session.h"
#include "core/session/training_mode.h"
#include "core/test_presets/test_report.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace session {

// The timers a session runs through its window; each is single-shot.
enum class Timer { WrongGuessPause, AnswerWindow, CourseNext, AssessmentGap };
inline constexpr int kTimerCount = 4;

// Where a tone is played from: the set drawn for the open question, or the set being played
// (Test mode's tones, whatever the mix).
enum class ToneSource { QuestionSet, CurrentSet };

// The status lines a session asks for; the window words them in its language.
enum class Line {
    GuessFrequency,
    ChooseToneFirst,
    PressStartFirst,
    PressStartButton,
    TestMode,
    Right,
    WrongChosen, // first: the tone chosen; second: the question's tone
    WrongThenNew,
    TooLate,                   // first: the answer window that ran out, in milliseconds
    Range,                     // first: the range's upper sub-step
    AnswerCourseQuestionFirst, // Start while the course's question waits for its first answer
    CourseQuestion,            // first: the question's number in its round; feedback: the kind
    CourseAnswerNoted,
    CourseRoundOver,   // first: answers right in the round
    CourseLevelPassed, // the course's new level is named by the window
    CourseTopPassed,
    AssessmentQuestion, // first: the question's number; second: how many there are
    AssessmentEndedEarly,
    PresetPractice, // a preset's practice trial, not scored: first its number, second how many
    PresetTrial,    // a preset's scored trial: first its number, second how many
};

struct Say {
    Line line;
    int first = 0;
    int second = 0;
    bool feedback = false;
    bool operator==(const Say&) const = default;
};
struct PlayTone {
    int tone;
    ToneSource source = ToneSource::QuestionSet;
    // A question's tone: it sounds only once the answers before it are on the disk, so that no
    // question is asked over an answer a crash could still lose.
    bool asksQuestion = false;
    bool operator==(const PlayTone&) const = default;
};
inline bool SameTrial(const pitchtest::PlannedTrial& a, const pitchtest::PlannedTrial& b) {
    return a.order == b.order && a.part == b.part && a.practice == b.practice && a.tone == b.tone &&
           a.octave == b.octave && a.set == b.set && a.levelDb == b.levelDb;
}

// A trial of a preset's plan: its tone in its set, octave and level.
struct PlayPlannedTone {
    pitchtest::PlannedTrial trial;
    bool operator==(const PlayPlannedTone& other) const { return SameTrial(trial, other.trial); }
};
// The noise between two questions of "Test yourself".
struct PlayNoise {
    bool operator==(const PlayNoise&) const = default;
};
// A new question: its set is drawn from the mix (or is the set being played).
struct DrawQuestionSet {
    bool operator==(const DrawQuestionSet&) const = default;
};
// The question's tone has just been asked to play: answers count their time from when it is
// heard.
struct StartReactionClock {
    bool operator==(const StartReactionClock&) const = default;
};
// The reaction time runs on from the sound heard so far; the replay asked for next does not
// move it.
struct HoldReactionClock {
    bool operator==(const HoldReactionClock&) const = default;
};
struct StartTimer {
    Timer timer;
    std::chrono::milliseconds length;
    bool operator==(const StartTimer&) const = default;
};
struct StopTimer {
    Timer timer;
    bool operator==(const StopTimer&) const = default;
};
// Write this counted answer to the progress log; the window tells the session whether the log
// kept it (RowSettled).
struct KeepRow {
    CountedAnswer answer;
    progress::TrialMode mode;
    std::int64_t reactionMs;
    // The answer window the question was timed by; 0 for none.
    std::int64_t answerWindowMs = 0;
    // A preset's scored trial: the preset and the set, octave and level its tone played in.
    std::string preset{};
    std::optional<pitchtest::PlannedTrial> planned{};
    bool operator==(const KeepRow& other) const {
        return answer.target == other.answer.target && answer.answer == other.answer.answer &&
               answer.attempt == other.answer.attempt && answer.correct == other.answer.correct &&
               answer.late == other.answer.late && mode == other.mode &&
               reactionMs == other.reactionMs && answerWindowMs == other.answerWindowMs &&
               preset == other.preset && planned.has_value() == other.planned.has_value() &&
               (!planned || SameTrial(*planned, *other.planned));
    }
};
struct ShowScore {
    int right;
    int total;
    bool operator==(const ShowScore&) const = default;
};
// The course's level in the window: its groups ticked and locked, its level on the status line.
struct ShowCourse {
    bool operator==(const ShowCourse&) const = default;
};
// "Test yourself" begins or ends: its rows go to a session of their own while it runs, the
// controls outside it are off, and the interval drill's cycle waits for its end.
struct AssessmentRunning {
    bool running;
    bool operator==(const AssessmentRunning&) const = default;
};
struct ShowAssessmentResult {
    AssessmentResult result;
    bool operator==(const ShowAssessmentResult& other) const {
        return result.questions == other.result.questions && result.score == other.result.score;
    }
};

// A preset's run is over: its scored answers, in the order played.
struct ShowPresetResult {
    std::string preset;
    std::vector<pitchtest::TestAnswer> answers;
    bool operator==(const ShowPresetResult& other) const {
        return preset == other.preset && answers.size() == other.answers.size();
    }
};

using Effect =
    std::variant<Say, PlayTone, PlayPlannedTone, PlayNoise, DrawQuestionSet, StartReactionClock,
                 HoldReactionClock, StartTimer, StopTimer, KeepRow, ShowScore, ShowCourse,
                 AssessmentRunning, ShowAssessmentResult, ShowPresetResult>;
using Effects = std::vector<Effect>;

} // namespace session
