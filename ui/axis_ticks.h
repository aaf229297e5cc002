// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Where a chart of whole numbers puts its labels: a step of 1, 2 or 5 times a power of ten, the
// smallest that keeps to the number of labels there is room for, so that labels never crowd and
// no two say the same.

// The smallest such step that labels at most `mostLabels` (at least 1) whole numbers from
// `low` to `high`.
std::int64_t AxisStep(std::int64_t low, std::int64_t high, int mostLabels);

// The multiples of that step from `low` to `high`, rising.
std::vector<std::int64_t> LabelledValues(std::int64_t low, std::int64_t high, int mostLabels);

// An axis of counts from 0 that reaches `most`: its top, a whole number of steps (one at least),
// and its step, with at most `mostLabels` (at least 2) labels from 0 to the top.
struct CountAxis {
    std::int64_t top = 1;
    std::int64_t step = 1;

    bool operator==(const CountAxis&) const = default;
};
CountAxis CountAxisOf(std::int64_t most, int mostLabels);
