// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial.h"
#include "core/quiz_session.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// "Test yourself" without its window: which tones it asks and in what order, how an answer
// scores, and the result, from the answers of a run or from the rows the log kept of it.

// Every tone group is asked this often, at sub-step 1, so that each group's accuracy rests on
// as many questions as any other's.
inline constexpr int kAssessmentRounds = 3;
inline constexpr int kAssessmentQuestions = kAssessmentRounds * kToneGroupCount;
// Successive targets are at least this many semitones apart, so that the previous tone is no
// help in naming the next.
inline constexpr int kAssessmentLeastLeap = 4;
// The noise between two questions, and the quiet after it before the next question's tone.
inline constexpr std::chrono::milliseconds kAssessmentNoiseLength{700};
inline constexpr std::chrono::milliseconds kAssessmentGapAfterNoise{300};

// The questions' tone indices, in the order asked: each group kAssessmentRounds times, in an
// order drawn with `draw`, successive groups at least kAssessmentLeastLeap semitones apart. The
// order is searched depth first, the draw shuffling each step's candidates; a search that has
// visited `searchBudget` steps without finishing gives way to a fixed order that keeps the rule,
// so a plan always comes, and soon, whatever the draw returns.
std::vector<int> AssessmentPlan(const PoolDraw& draw, int searchBudget = 20000);

// An answer's share of a point: 1 for the target's group (any sub-step), 0.75 for a group a
// semitone away (Si and Do are neighbours), 0 otherwise and for no answer (negative).
double AnswerCredit(int target, int answer);
// The distance between two groups in semitones, round the octave: 0 to 6.
int GroupDistance(int groupA, int groupB);
// The distance from one tone's catalogue frequency to another's in cents, round the octave:
// 0 to 600.
double CentsDistance(int toneA, int toneB);

// One question of an assessment and its answer.
struct AssessmentAnswer {
    int target = 0;  // tone index
    int answer = -1; // tone index, or -1 when none came
    std::int64_t reactionMs = 0;
};

struct AssessmentResult {
    int questions = 0;
    int exact = 0;      // answers in the target's group
    double score = 0.0; // the sum of the answers' credits
    // Over the questions answered; none when none was.
    std::optional<double> meanErrorSemitones;
    std::optional<double> meanErrorCents;
    std::optional<double> medianReactionMs;
    // Per tone group, Do to Si: questions asked and answered in the group.
    std::array<int, kToneGroupCount> asked{};
    std::array<int, kToneGroupCount> exactOfGroup{};
    std::array<std::optional<double>, kToneGroupCount> groupMedianReactionMs{};

    // exact / questions; none without questions.
    std::optional<double> Accuracy() const;
    std::optional<double> GroupAccuracy(int group) const;
};

AssessmentResult Assess(const std::vector<AssessmentAnswer>& answers);

// The answers an assessment's rows record, in the order of the rows: a late miss is no answer.
std::vector<AssessmentAnswer> AnswersOfRows(const std::vector<progress::Trial>& rows);

// One assessment of the log: its session, when it began and its result.
struct KeptAssessment {
    std::int64_t session = 0;
    std::int64_t timeMs = 0; // the first answer's
    AssessmentResult result;
};

// The whole assessments among the rows: the assessment's rows, session by session, in the
// order of their first rows, leaving out a session without an answer to every question (a test
// ended early). Only first answers count.
std::vector<KeptAssessment> AssessmentsOfRows(const std::vector<progress::Trial>& rows);
