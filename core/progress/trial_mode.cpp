// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_mode.h"

#include <array>

namespace progress {

namespace {

// Modes and log words convert both ways through one switch: the lookup by word runs it over this
// list, so a mode left out here could be written but not read back.
constexpr std::array kModes{TrialMode::Quiz, TrialMode::Course, TrialMode::Assessment,
                            TrialMode::Sing};

} // namespace

std::string_view TrialModeWord(TrialMode mode) {
    switch (mode) {
    case TrialMode::Course:
        return "course";
    case TrialMode::Assessment:
        return "test";
    case TrialMode::Sing:
        return "sing";
    case TrialMode::Quiz:
        break;
    }
    return "quiz";
}

// The match is exact and case-sensitive: "test" gives Assessment, "Test" gives nothing.
std::optional<TrialMode> TrialModeOfWord(std::string_view word) {
    for (const TrialMode mode : kModes) {
        if (TrialModeWord(mode) == word) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace progress
