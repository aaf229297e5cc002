// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial.h"
#include "core/test_presets/test_preset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// How a run of a preset scores: the figures of the whole test and of each part, timbre, octave
// and level the preset varies, and how far the test agrees with itself (split-half).
namespace pitchtest {

struct TestAnswer {
    PlannedTrial trial;
    int answer = -1; // tone index, or -1 when none came
    std::int64_t reactionMs = 0;
};

struct TestFigures {
    int trials = 0;         // scored trials
    int exact = 0;          // answers in the target's tone group
    double points = 0;      // exact 1, a semitone off the preset's credit
    double scaledScore = 0; // points on the protocol's scale
    // Over the trials answered; none when none was.
    std::optional<double> meanAbsSemitones, meanAbsCents, medianReactionMs;

    // exact / trials; none without trials.
    std::optional<double> Accuracy() const;
};

struct TestReport {
    TestFigures whole;
    // Labels: the part's name, the set's name, the octave ("3"), the level ("-4 dB"). Only the
    // breakdowns the preset varies are filled.
    std::vector<std::pair<std::string, TestFigures>> byPart, byTimbre, byOctave, byLevel;
    // The test's reliability, odd against even scored trials corrected for length; none when
    // the halves cannot be compared.
    std::optional<double> splitHalf;
};

// The report of a run's answers; practice trials are never scored.
TestReport ScoreTest(const TestPreset& preset, const std::vector<TestAnswer>& answers);

// The same report from the log's rows of one completed test.
TestReport ReportOfRows(const TestPreset& preset, const std::vector<progress::Trial>& rows);

} // namespace pitchtest
