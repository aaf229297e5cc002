// SPDX-License-Identifier: GPL-3.0-or-later
// The ladder: the order the tone groups join from each start, and what each stage adds.
#include "core/course/course_ladder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using course::GroupOrder;
using course::LevelOf;

TEST(CourseLadderTest, GroupsJoinAlternatelyBelowAndAboveThenFromTheSideLeft) {
    struct Case {
        int start;
        std::array<int, kToneGroupCount> order;
    };
    const Case cases[] = {
        {9, {9, 8, 10, 7, 11, 6, 5, 4, 3, 2, 1, 0}},  // La: Si is the top, then down only
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // Do: nothing below
        {11, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}}, // Si: nothing above
        {6, {6, 5, 7, 4, 8, 3, 9, 2, 10, 1, 11, 0}},  // Fa#: both sides nearly even
    };
    for (const Case& each : cases) {
        EXPECT_EQ(GroupOrder(each.start), each.order) << "from group " << each.start;
    }
}

TEST(CourseLadderTest, LevelsAddGroupsThenSubStepsGroupByGroup) {
    const int la = 9;
    const int solSharp = 8;
    struct Case {
        int number;
        std::size_t poolSize;
        std::vector<int> newTones;
    };
    const Case cases[] = {
        {1, 1, {ToneIndex(la, 1)}},
        {2, 2, {ToneIndex(solSharp, 1)}},
        {12, 12, {ToneIndex(0, 1)}},
        {13, 13, {ToneIndex(la, 4)}},
        {14, 14, {ToneIndex(solSharp, 4)}},
        {24, 24, {ToneIndex(0, 4)}},
        {25, 26, {ToneIndex(la, 2), ToneIndex(la, 6)}},
        {37, 50, {ToneIndex(la, 3), ToneIndex(la, 5)}},
        {48, 72, {ToneIndex(0, 3), ToneIndex(0, 5)}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.number);
        const course::Level level = LevelOf(la, each.number);
        EXPECT_EQ(level.number, each.number);
        EXPECT_EQ(level.tones.size(), each.poolSize);
        EXPECT_TRUE(std::is_sorted(level.tones.begin(), level.tones.end()));
        EXPECT_EQ(level.newTones, each.newTones);
        for (const int tone : each.newTones) {
            EXPECT_TRUE(std::binary_search(level.tones.begin(), level.tones.end(), tone));
            EXPECT_TRUE(level.groups[ToneGroupOf(tone)]);
        }
        // Every level holds the one below it and adds only its new tones.
        if (each.number > 1) {
            std::vector<int> below = LevelOf(la, each.number - 1).tones;
            below.insert(below.end(), each.newTones.begin(), each.newTones.end());
            std::sort(below.begin(), below.end());
            EXPECT_EQ(below, level.tones);
        }
    }
    const course::Level third = LevelOf(la, 3);
    std::array<bool, kToneGroupCount> groups{};
    groups[la] = groups[solSharp] = groups[la + 1] = true;
    EXPECT_EQ(third.groups, groups);
}

} // namespace
