// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tone_vocabulary.h"

#include <array>
#include <vector>

namespace course {

// Twelve levels add the tone groups one by one at sub-step 1; then, group by group in the same
// order, sub-step 4 joins (twelve levels), then sub-steps 2 and 6 (twelve), then 3 and 5.
inline constexpr int kLevelCount = 4 * kToneGroupCount;

// The tone groups in the order they join the course: the start, then alternately the nearest
// group below and the nearest above not taken yet; once one side runs out (Do and Si are the
// ends), the other side's groups follow in turn.
std::array<int, kToneGroupCount> GroupOrder(int startGroup);

struct Level {
    int number = 1; // 1 .. kLevelCount
    // The pool: tone indices, rising.
    std::vector<int> tones;
    // The groups with at least one tone in the pool.
    std::array<bool, kToneGroupCount> groups{};
    // What this level adds to the one below it (for level 1, its only tone), rising.
    std::vector<int> newTones;
};

// Level `number` (1 .. kLevelCount) of the course that starts from `startGroup` (0 .. 11).
Level LevelOf(int startGroup, int number);

} // namespace course
