// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/statistics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace progress {

// First answers and those right, of some rows.
struct Tally {
    std::int64_t firstAnswers = 0;
    std::int64_t firstCorrect = 0;

    std::optional<double> Accuracy() const;
    bool operator==(const Tally&) const = default;
};

// The octave and the recording set the learner keeps out of training, which only "Test
// yourself" plays.
struct HeldOut {
    std::optional<int> octave;
    std::optional<std::string> set;
};

// One day of "Test yourself": its first answers on what is held out beside those on the rest.
struct TransferDay {
    std::int64_t day = 0; // local day counted from 1970-01-01
    Tally trainedOctaves;
    Tally heldOutOctave;
    Tally trainedSets;
    Tally heldOutSet;

    bool operator==(const TransferDay&) const = default;
};

struct RegisterStatistics {
    // First answers by the octave the target sounded in, and by the instrument family of its set
    // ("" for a set that names none), under the filter.
    std::map<int, Tally> octaves;
    std::map<std::string, Tally> timbres;
    // Every day with answers to "Test yourself", whatever the filter: what is held out is only
    // ever asked there, so only there does it stand beside the rest on equal terms.
    std::vector<TransferDay> transfer;
};

// Throws SqliteFailure.
RegisterStatistics QueryRegisters(sqlite3* db, const Filter& filter, const HeldOut& heldOut);

} // namespace progress
