// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/test_presets/test_report.h"

namespace pitchtest {

std::optional<double> TestFigures::Accuracy() const {
    if (trials == 0) {
        return std::nullopt;
    }
    return static_cast<double>(exact) / trials;
}

TestReport ScoreTest(const TestPreset&, const std::vector<TestAnswer>&) {
    return {};
}

TestReport ReportOfRows(const TestPreset&, const std::vector<progress::Trial>&) {
    return {};
}

} // namespace pitchtest
