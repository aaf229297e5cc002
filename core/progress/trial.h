// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial_mode.h"
#include "core/tone_vocabulary.h"

#include <cstdint>
#include <optional>
#include <string>

namespace progress {

// One counted answer.
struct Trial {
    std::int64_t timeMs = 0;  // when it was given: UTC, milliseconds since 1970
    std::int64_t session = 0; // the run of the trainer it belongs to
    std::string set;          // the recording set's folder name
    TrialMode mode = TrialMode::Quiz;
    Tone target;
    // The tone answered; none for a late miss, a question whose answer window ran out, which
    // counts as a wrong answer with no tone answered (late, not correct, and its reaction time
    // the answer window).
    std::optional<Tone> answer;
    int attempt = 1; // 1 for the first answer to a question
    bool correct = false;
    std::int64_t reactionMs = 0; // from the target's sound at the output to the answer
    bool late = false;           // no answer within the answer window
    // The answer window the question was timed by; 0 for none (no answer time, a test, or a row
    // from before the log kept it: such a row is judged by its late flag alone).
    std::int64_t answerWindowMs = 0;

    bool operator==(const Trial&) const = default;
};

inline constexpr double kCentsPerSubStep = 100.0 / kSubStepCount;

// Why a row cannot be kept, or nothing when it can.
std::optional<std::string> TrialProblem(const Trial& trial);

// The day of the local calendar a moment falls on, counted from 1970-01-01.
std::int64_t LocalDay(std::int64_t timeMs);

} // namespace progress
