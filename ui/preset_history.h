// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial.h"
#include "core/test_presets/test_preset.h"
#include "core/test_presets/test_report.h"

#include <cstdint>
#include <string>
#include <vector>

// One completed run of a preset in the log: its session, when it began and its report.
struct KeptPresetTest {
    std::string preset;
    std::int64_t session = 0;
    std::int64_t timeMs = 0; // the first answer's
    pitchtest::TestReport report;
};

// The completed runs of the presets among a test's rows, in the order of their first rows: the
// rows of one session and one preset, kept only when they hold an answer to every scored trial
// of the preset (a test ended early is left out). Rows of the short test, and of presets that are
// not among `presets`, are not runs of a preset.
std::vector<KeptPresetTest> PresetTestsOfRows(const std::vector<pitchtest::TestPreset>& presets,
                                              const std::vector<progress::Trial>& rows);

// The rows of the short test among them: those that name no preset, or the short one.
std::vector<progress::Trial> ShortTestRows(const std::vector<progress::Trial>& rows);
