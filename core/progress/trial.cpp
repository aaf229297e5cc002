// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace progress {

// Checks the values of one answer against the log's bounds and finds the local calendar day of a
// moment. TrialProblem tests the fields in a fixed order and returns the text of the first test
// that fails, so a row with several faults reports only the earliest; nullopt means that the row
// passed. Its preset test goes through IsPresetId. No state is kept between calls, but LocalDay
// depends on the time zone the process runs in.
std::optional<std::string> TrialProblem(const Trial& trial) {
    // The upper bound is exclusive: the last millisecond of 2199 passes and the first of 2200 does
    // not.
    if (trial.timeMs < kEarliestTimeMs || trial.timeMs >= kTimeEndMs) {
        return "the time is not between the years 2000 and 2199";
    }
    if (trial.session < 1) {
        return "the session is not a positive number";
    }
    if (trial.session > kMostSession) {
        return "the session is above " + std::to_string(kMostSession);
    }
    if (trial.set.empty()) {
        return "the recording set is empty";
    }
    if (!trial.target.IsValid()) {
        return "the target is not a tone";
    }
    if (!trial.answer) {
        // A question whose answer window ran out: a wrong answer with no tone answered.
        if (!trial.late || trial.correct) {
            return "an empty answer is only a late miss (late and not correct)";
        }
    } else if (!trial.answer->IsValid()) {
        return "the answer is not a tone";
    }
    if (trial.attempt < 1) {
        return "the attempt is not a positive number";
    }
    if (trial.attempt > kMostAttempts) {
        return "the attempt is above " + std::to_string(kMostAttempts);
    }
    if (trial.reactionMs < 0) {
        return "the reaction time is negative";
    }
    if (trial.answerWindowMs < 0) {
        return "the answer window is negative";
    }
    if (trial.reactionMs > kLongestReactionMs) {
        return "the reaction time is longer than a day (" + std::to_string(kLongestReactionMs) +
               " ms)";
    }
    if (trial.octave < kLowestOctave || trial.octave > kHighestOctave) {
        return "the octave is not between " + std::to_string(kLowestOctave) + " and " +
               std::to_string(kHighestOctave);
    }
    if (trial.timbre.size() > kLongestTimbre) {
        return "the timbre is longer than " + std::to_string(kLongestTimbre) + " bytes";
    }
    if (trial.cents) {
        if (trial.mode != TrialMode::Sing) {
            return "only a sung answer has cents";
        }
        // Written so that a NaN fails it too.
        if (!(std::fabs(*trial.cents) <= kMostCents)) {
            return "the cents are not between -600 and 600";
        }
    }
    // An empty preset passes in any mode, an Assessment row included, so rows without one stay
    // readable.
    if (!trial.preset.empty()) {
        if (trial.mode != TrialMode::Assessment) {
            return "only a test's answer names a preset";
        }
        if (!IsPresetId(trial.preset)) {
            return "the preset is not 1 to " + std::to_string(kLongestPreset) +
                   " lower-case letters, digits and '-'";
        }
    }
    if (trial.levelDb) {
        if (trial.mode != TrialMode::Assessment) {
            return "only a test's answer has a level";
        }
        // Written so that a NaN fails it too.
        if (!(*trial.levelDb >= kLowestLevelDb && *trial.levelDb <= 0.0)) {
            return "the level is not between -60 and 0 dB";
        }
    }
    return std::nullopt;
}

// Plain byte comparisons keep the locale out of the result, and a byte of a multi-byte character
// fails them.
bool IsPresetId(std::string_view id) {
    return !id.empty() && id.size() <= kLongestPreset &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// Division rounds toward zero, hence the correction: -1 ms gives 0 with remainder -1 and so second
// -1, while -1000 ms leaves no remainder and stays at second -1.
std::int64_t LocalDay(std::int64_t timeMs) {
    // Floor division, so that moments before 1970 fall on the right second.
    std::time_t seconds = static_cast<std::time_t>(timeMs / 1000 - (timeMs % 1000 < 0 ? 1 : 0));
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{unsigned(local.tm_mon + 1)},
                                           std::chrono::day{unsigned(local.tm_mday)}};
    // The local date is counted as if it were a UTC one, so neighbouring dates differ by exactly 1
    // even when a clock change makes the day 23 or 25 hours long.
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace progress
