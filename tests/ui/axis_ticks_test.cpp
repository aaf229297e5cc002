// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the progress window's charts: as few as there is room for, none said twice.
#include "ui/axis_ticks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Values = std::vector<std::int64_t>;

TEST(AxisTicks, TheErrorAxisLabelsEveryStepThatFits) {
    struct Case {
        const char* what;
        std::int64_t low, high;
        Values labelled;
    };
    const Case cases[] = {
        {"the usual -5 .. +5: every error", -5, 5, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}},
        {"one more: every second", -5, 6, {-4, -2, 0, 2, 4, 6}},
        {"up to a group too high", -5, 12, {-4, -2, 0, 2, 4, 6, 8, 10, 12}},
        {"half an octave each way", -36, 36, {-30, -20, -10, 0, 10, 20, 30}},
        {"a range beyond any error", -700, 700, {-600, -400, -200, 0, 200, 400, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LabelledValues(c.low, c.high, 11), c.labelled);
    }
}

// Counts from 0 in whole steps up to a top at or above the largest: the labels never repeat a
// number as "0, 0, 1, 1, 2" would.
TEST(AxisTicks, TheCountAxisRisesInWholeStepsToATopAboveTheLargest) {
    struct Case {
        std::int64_t most;
        CountAxis axis;
    };
    const Case cases[] = {
        {0, {1, 1}},
        {1, {1, 1}},
        {2, {2, 1}},
        {5, {5, 1}},
        {6, {6, 2}},
        {7, {8, 2}},
        {11, {15, 5}},
        {37, {40, 10}},
        {98, {100, 20}},
        {1234, {1500, 500}},
        {9000000000, {10000000000, 2000000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most);
        const CountAxis axis = CountAxisOf(c.most, 6);
        EXPECT_EQ(axis, c.axis);
        EXPECT_EQ(axis.top % axis.step, 0);
        EXPECT_LE(axis.top / axis.step + 1, 6);
        EXPECT_GE(axis.top, c.most);
    }
}

} // namespace
