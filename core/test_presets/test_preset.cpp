// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/test_presets/test_preset.h"

namespace pitchtest {

std::optional<TestPreset> ParsePreset(std::string_view, std::string& problem) {
    problem = "not read yet";
    return std::nullopt;
}

std::vector<TestPreset> LoadPresets(const std::filesystem::path&, std::vector<std::string>&) {
    return {};
}

std::vector<PlannedTrial> PlanTest(const TestPreset&, std::uint64_t) {
    return {};
}

} // namespace pitchtest
