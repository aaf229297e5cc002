// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/statistics.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;

namespace progress {

// Sung answers to named tones of one group: how many, how many were the named tone, and how far
// from it they lay on average, in cents, whichever way.
struct SungFigures {
    std::int64_t answers = 0;
    std::int64_t right = 0;
    std::optional<double> meanAbsoluteCents;

    std::optional<double> Accuracy() const; // right / answers
    bool operator==(const SungFigures&) const = default;
};

struct SungDay {
    std::int64_t day = 0; // local day counted from 1970-01-01
    SungFigures figures;

    bool operator==(const SungDay&) const = default;
};

// Production: the sung answers under a filter, by named tone group and day by day.
struct SingStatistics {
    std::array<SungFigures, kToneGroupCount> groups{};
    std::vector<SungDay> days; // in order, only days with sung answers

    bool operator==(const SingStatistics&) const = default;
};

// Whatever mode the filter names, only sung answers are counted. Throws SqliteFailure.
SingStatistics QuerySinging(sqlite3* db, Filter filter);

} // namespace progress
