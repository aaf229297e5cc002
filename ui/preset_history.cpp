// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preset_history.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

namespace {

constexpr const char* kShortPreset = "short";

// A row that names no preset counts as the short test, just like one that names it. Both functions
// below use this rule, one to skip such rows and the other to keep them, so a row never reaches
// both results.
bool OfShortTest(const progress::Trial& row) {
    return row.preset.empty() || row.preset == kShortPreset;
}

} // namespace

std::vector<KeptPresetTest> PresetTestsOfRows(const std::vector<pitchtest::TestPreset>& presets,
                                              const std::vector<progress::Trial>& rows) {
    // The map sorts its keys by session and preset, so this list keeps the order in which the runs
    // first appear.
    std::vector<std::pair<std::int64_t, std::string>> order;
    std::map<std::pair<std::int64_t, std::string>, std::vector<progress::Trial>> runs;
    for (const progress::Trial& row : rows) {
        if (row.mode != progress::TrialMode::Assessment || OfShortTest(row) || row.attempt != 1) {
            continue;
        }
        const auto key = std::make_pair(row.session, row.preset);
        auto& run = runs[key];
        if (run.empty()) {
            order.push_back(key);
        }
        run.push_back(row);
    }
    std::vector<KeptPresetTest> kept;
    for (const auto& key : order) {
        const auto preset =
            std::find_if(presets.begin(), presets.end(), [&](const pitchtest::TestPreset& known) {
                return known.id == key.second;
            });
        if (preset == presets.end()) {
            continue;
        }
        const int scored = std::accumulate(
            preset->parts.begin(), preset->parts.end(), 0,
            [](int sum, const pitchtest::PresetPart& part) { return sum + part.scored; });
        const std::vector<progress::Trial>& run = runs[key];
        // The count must match exactly: for parts scoring 12 and 24, a run of 35 first attempts is
        // dropped, and so is one of 37.
        if (static_cast<int>(run.size()) != scored) {
            continue;
        }
        // The run's first row gives its time, so rows must come in order of time.
        kept.push_back(
            {key.second, key.first, run.front().timeMs, pitchtest::ReportOfRows(*preset, run)});
    }
    return kept;
}

std::vector<progress::Trial> ShortTestRows(const std::vector<progress::Trial>& rows) {
    std::vector<progress::Trial> kept;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), OfShortTest);
    return kept;
}
