// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace progress {

enum class Period { Session, Today, Last7Days, Last30Days, AllTime };

// Which rows a question is about: a period and, optionally, one recording set, one mode, the
// octave the target sounded in and the instrument family of its set ("" for none).
struct Filter {
    Period period = Period::AllTime;
    std::int64_t session = 0; // for Period::Session
    std::int64_t today = 0;   // the local day of "now", for the periods counted in days
    std::optional<std::string> set;
    std::optional<TrialMode> mode = std::nullopt;
    std::optional<int> octave = std::nullopt;
    std::optional<std::string> timbre = std::nullopt;
};

// The filter for a period as seen at nowMs (UTC milliseconds).
Filter MakeFilter(Period period, std::int64_t nowMs, std::int64_t session = 0,
                  std::optional<std::string> set = std::nullopt);

// Every figure but the answer and late-miss counts is about first answers (attempt 1): later
// answers to a question come after the learner has heard a wrong tone and been told so. A late
// miss (no answer within the answer window) is a wrong answer with no tone answered: it counts
// among the answers and against the accuracy, and has no error in cents, no cell in the
// confusion counts and no bar in the histogram. Its reaction time is the answer window.
struct GroupStatistics {
    std::int64_t answers = 0;    // every answer to a target of the group
    std::int64_t lateMisses = 0; // of them, late misses
    std::int64_t firstAnswers = 0;
    std::int64_t firstCorrect = 0;
    std::optional<double> medianReactionMs;
    // First answers with a tone, each the nearest way round the octave; above zero: sharp.
    std::optional<double> meanErrorCents;

    std::optional<double> Accuracy() const; // firstCorrect / firstAnswers
};

struct DayStatistics {
    std::int64_t day = 0; // local day counted from 1970-01-01
    std::int64_t firstAnswers = 0;
    std::int64_t firstCorrect = 0;
    double medianReactionMs = 0;

    bool operator==(const DayStatistics&) const = default;
};

struct Statistics {
    std::array<GroupStatistics, kToneGroupCount> groups{};
    // First answers with a tone by target group (row) and answered group (column).
    std::array<std::array<std::int64_t, kToneGroupCount>, kToneGroupCount> confusion{};
    // First answers with a tone by their error in sub-steps (SubStepsFromTarget: the nearest way
    // round the octave), within or across groups.
    std::map<int, std::int64_t> errorHistogram;
    std::vector<DayStatistics> days; // in order, only days with first answers
};

} // namespace progress
