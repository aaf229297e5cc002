// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/axis_ticks.h"

#include <algorithm>
#include <limits>

namespace {

// The step that follows `step` in 1, 2, 5, 10, 20, 50, ...
std::int64_t NextStep(std::int64_t step) {
    std::int64_t power = 1;
    while (step >= power * 10) {
        power *= 10;
    }
    const std::int64_t digit = step / power;
    return (digit == 1 ? 2 : digit == 2 ? 5 : 10) * power;
}

// Floor and ceiling of a division by a positive divisor, for negative numbers too.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}
std::int64_t CeilDiv(std::int64_t value, std::int64_t divisor) {
    return -FloorDiv(-value, divisor);
}

std::int64_t MultiplesBetween(std::int64_t low, std::int64_t high, std::int64_t step) {
    return high < low ? 0 : FloorDiv(high, step) - CeilDiv(low, step) + 1;
}

} // namespace

std::int64_t AxisStep(std::int64_t low, std::int64_t high, int mostLabels) {
    const std::int64_t room = std::max(1, mostLabels);
    std::int64_t step = 1;
    while (MultiplesBetween(low, high, step) > room &&
           step <= std::numeric_limits<std::int64_t>::max() / 10) {
        step = NextStep(step);
    }
    return step;
}

std::vector<std::int64_t> LabelledValues(std::int64_t low, std::int64_t high, int mostLabels) {
    const std::int64_t step = AxisStep(low, high, mostLabels);
    std::vector<std::int64_t> values;
    for (std::int64_t value = CeilDiv(low, step) * step; value <= high; value += step) {
        values.push_back(value);
    }
    return values;
}

CountAxis CountAxisOf(std::int64_t most, int mostLabels) {
    const std::int64_t room = std::max(2, mostLabels);
    const std::int64_t reach = std::max<std::int64_t>(most, 1);
    std::int64_t step = 1;
    // The labels are 0 and each step up to the top: the top's steps and one.
    while (CeilDiv(reach, step) + 1 > room &&
           step <= std::numeric_limits<std::int64_t>::max() / 10) {
        step = NextStep(step);
    }
    return {CeilDiv(reach, step) * step, step};
}
