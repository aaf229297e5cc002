// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/course/course_ladder.h"

#include <algorithm>

namespace course {

namespace {

// The sub-steps each stage of the ladder adds, stage 0 being the twelve groups at sub-step 1.
constexpr std::array<std::array<int, 2>, 4> kStageSubSteps{{{1, 0}, {4, 0}, {2, 6}, {3, 5}}};

// Builds a level's tone pool from a start group and a level number alone, keeping no state between
// calls. LevelOf splits the number into a stage and a place in GroupOrder, and AddStage appends
// that stage's sub-steps; a 0 in the table only pads a stage with one sub-step.
void AddStage(std::vector<int>& tones, int group, int stage) {
    for (const int subStep : kStageSubSteps[stage]) {
        if (subStep != 0) {
            tones.push_back(ToneIndex(group, subStep));
        }
    }
}

} // namespace

std::array<int, kToneGroupCount> GroupOrder(int startGroup) {
    std::array<int, kToneGroupCount> order{};
    order[0] = startGroup;
    int below = startGroup - 1;
    int above = startGroup + 1;
    bool takeBelow = true;
    for (int position = 1; position < kToneGroupCount; ++position) {
        // From start group 2 the order is 2, 1, 3, 0, 4, then 5 to 11, as nothing is left below.
        if (below < 0) {
            takeBelow = false;
        } else if (above >= kToneGroupCount) {
            takeBelow = true;
        }
        order[position] = takeBelow ? below-- : above++;
        takeBelow = !takeBelow;
    }
    return order;
}

Level LevelOf(int startGroup, int number) {
    // Level 14 gives stage 1 and joined 2: the first two groups have sub-steps 1 and 4, the other
    // ten only 1, and the second group's sub-step 4 is new.
    const int stage = (number - 1) / kToneGroupCount;
    const int joined = (number - 1) % kToneGroupCount + 1;
    const std::array<int, kToneGroupCount> order = GroupOrder(startGroup);
    Level level;
    level.number = number;
    for (int position = 0; position < kToneGroupCount; ++position) {
        const int group = order[position];
        const int stages = position < joined ? stage + 1 : stage;
        for (int earlier = 0; earlier < stages; ++earlier) {
            AddStage(level.tones, group, earlier);
        }
        level.groups[group] = stages > 0;
    }
    AddStage(level.newTones, order[joined - 1], stage);
    // CCourse runs binary searches on the tones, so they must rise.
    std::sort(level.tones.begin(), level.tones.end());
    std::sort(level.newTones.begin(), level.newTones.end());
    return level;
}

} // namespace course
