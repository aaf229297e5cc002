// SPDX-License-Identifier: GPL-3.0-or-later
// The plans: over many seeds every rule of each preset holds (counts per tone group, octave and
// level, practice first, successive distances), the same seed gives the same plan, and the short
// test keeps today's order.
#include "core/assessment.h"
#include "core/quiz_environment.h"
#include "core/test_presets/test_preset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using namespace pitchtest;

namespace {

// Seeds run from 0 upwards, so the number printed with a failure is enough to draw the same plan
// again.
constexpr std::uint64_t kSeeds = 300;

// The first trials of naming-108 drawn with seed 7: tone index, octave, level.
const std::vector<std::tuple<int, int, double>> kNaming108Seed7{
    {18, 4, -7}, {48, 5, -4}, {60, 3, -7}, {6, 5, -4}};

// Returns a copy of the shipped preset with this id. ASSERT needs a function returning void, so a
// missing id is recorded with ADD_FAILURE and an empty preset lets the caller run on.
TestPreset Shipped(const std::string& id) {
    std::vector<std::string> problems;
    for (TestPreset& preset : LoadPresets(AUDELO_SHIPPED_PRESETS, problems)) {
        if (preset.id == id) {
            return preset;
        }
    }
    ADD_FAILURE() << "no preset " << id;
    return {};
}

// Builds a preset from text in the file format. A text that does not parse fails the test, and
// value_or avoids reading an empty optional.
TestPreset Parsed(const std::string& text) {
    std::string problem;
    auto preset = ParsePreset(text, problem);
    EXPECT_TRUE(preset) << problem;
    return preset.value_or(TestPreset{});
}

// Semitones counted across octaves, with the sub-step left out: group 11 in octave 3 is 47 and
// group 0 in octave 4 is 48, one apart.
int Pitch(const PlannedTrial& trial) {
    return trial.octave * kToneGroupCount + ToneGroupOf(trial.tone);
}

// What a plan breaks of its preset, in words; empty when it keeps every rule.
std::vector<std::string> Faults(const TestPreset& preset, const std::vector<PlannedTrial>& plan) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& text) { faults.push_back(text); };
    std::size_t expected = 0;
    for (const PresetPart& part : preset.parts) {
        // Practice trials are part of the plan, so they count towards its length.
        expected += static_cast<std::size_t>(part.scored + part.practice);
    }
    // A wrong length does not end the check; the rules below are still tried on the trials there
    // are.
    if (plan.size() != expected) {
        fault("holds " + std::to_string(plan.size()) + " trials");
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedTrial& trial = plan[i];
        const std::string at = "trial " + std::to_string(i + 1) + ": ";
        // Trials are numbered from 1 through the whole plan, without starting again at each part.
        if (trial.order != static_cast<int>(i) + 1) {
            fault(at + "numbered " + std::to_string(trial.order));
        }
        // Must come before the part is used as an index; a trial of no part skips the remaining
        // rules.
        if (trial.part < 0 || trial.part >= static_cast<int>(preset.parts.size())) {
            fault(at + "of no part");
            continue;
        }
        const PresetPart& part = preset.parts[static_cast<std::size_t>(trial.part)];
        if (SubStepOf(trial.tone) != part.subStep || trial.set != part.set) {
            fault(at + "not at the part's sub-step and set");
        }
        // A part that names no octaves is expected in octave 4 alone, and one without levels at 0
        // dB.
        const std::vector<int> octaves = part.octaves.empty() ? std::vector<int>{4} : part.octaves;
        if (std::find(octaves.begin(), octaves.end(), trial.octave) == octaves.end()) {
            fault(at + "in octave " + std::to_string(trial.octave));
        }
        const std::vector<double> levels =
            part.levelsDb.empty() ? std::vector<double>{0} : part.levelsDb;
        // Compared exactly, so a plan has to carry the preset's own level value unchanged.
        if (std::find(levels.begin(), levels.end(), trial.levelDb) == levels.end()) {
            fault(at + "at a level the part does not play");
        }
        if (i == 0) {
            continue;
        }
        // Taken from the plan without regard to parts, so the distance rules also hold between the
        // last trial of one part and the first of the next.
        const PlannedTrial& previous = plan[i - 1];
        // Parts in order, each one's practice before its scored trials.
        if (std::pair(trial.part, !trial.practice) < std::pair(previous.part, !previous.practice)) {
            // In the pair, practice gives false and sorts first: (0, scored) then (1, practice) is
            // in order, while (1, scored) then (1, practice) is not.
            fault(at + "out of its part's place");
        }
        const int apart = std::abs(Pitch(trial) - Pitch(previous));
        if (apart < preset.leastLeapSemitones) {
            fault(at + std::to_string(apart) + " semitones from the one before");
        }
        // Exactly 12 semitones is still a fault; the next trial must be 13 or more away.
        if (preset.moreThanOctave && apart <= 12) {
            fault(at + "within an octave of the one before");
        }
        // Measured round the octave, whatever octaves are played: groups 11 and 0 in octave 4 are
        // 11 apart in pitch but 1 here. A leap of 13 passes the octave rule above and fails this
        // one.
        if (preset.noSemitoneSteps &&
            GroupDistance(ToneGroupOf(trial.tone), ToneGroupOf(previous.tone)) == 1) {
            fault(at + "a semitone from the one before");
        }
    }
    // Counts per part: the practice trials, and each tone group, octave and level spread evenly
    // over the scored ones (within one of each other when they do not divide evenly).
    for (std::size_t p = 0; p < preset.parts.size(); ++p) {
        const PresetPart& part = preset.parts[p];
        int practice = 0;
        std::map<int, int> groups;
        std::map<int, int> octaves;
        std::map<double, int> levels;
        // Scored trials per tone group, octave and level together.
        std::map<std::tuple<int, int, double>, int> cells;
        for (const PlannedTrial& trial : plan) {
            if (trial.part != static_cast<int>(p)) {
                continue;
            }
            if (trial.practice) {
                // Practice trials are only counted; no even spread is asked of them.
                ++practice;
                continue;
            }
            ++groups[ToneGroupOf(trial.tone)];
            ++octaves[trial.octave];
            ++levels[trial.levelDb];
            ++cells[{ToneGroupOf(trial.tone), trial.octave, trial.levelDb}];
        }
        const std::string of = "part " + std::to_string(p + 1) + ": ";
        if (practice != part.practice) {
            fault(of + std::to_string(practice) + " practice trials");
        }
        // A map holds no entry for a kind that never came, so fewest starts at 0 when one is
        // missing, and otherwise at part.scored, which no count exceeds. With 7 trials over 12
        // groups, 7 groups come once and 5 never: 0 to 1, which passes.
        const auto even = [&](const auto& counts, std::size_t kinds, const std::string& what) {
            int fewest = counts.size() == kinds ? part.scored : 0;
            int most = 0;
            for (const auto& [key, count] : counts) {
                fewest = std::min(fewest, count);
                most = std::max(most, count);
            }
            if (most - fewest > 1) {
                fault(of + what + " from " + std::to_string(fewest) + " to " +
                      std::to_string(most) + " times");
            }
        };
        // An empty list counts as one kind, matching the single default octave or level used
        // above.
        const std::size_t octaveKinds = std::max<std::size_t>(part.octaves.size(), 1);
        const std::size_t levelKinds = std::max<std::size_t>(part.levelsDb.size(), 1);
        even(groups, 12, "tone groups");
        even(octaves, octaveKinds, "octaves");
        even(levels, levelKinds, "levels");
        // Combinations are checked only when they divide the scored trials. The uneven case has 12
        // x 2 x 3 = 72 of them for 50 trials, so there only the separate counts are held to be
        // even.
        if (part.scored % static_cast<int>(12 * octaveKinds * levelKinds) == 0) {
            even(cells, 12 * octaveKinds * levelKinds, "combinations");
        }
    }
    return faults;
}

TEST(TestPlanTest, EveryRuleOfEachPresetHoldsOverManySeeds) {
    // The id and title that ParsePreset demands, shared by the presets written out below.
    const std::string head = "id = x\ntitle = X\n";
    const struct {
        std::string name;
        TestPreset preset;
    } cases[] = {
        {"short", Shipped("short")},
        {"naming-40", Shipped("naming-40")},
        {"naming-108", Shipped("naming-108")},
        // Counts that do not divide evenly, practice longer than a round, sub-step 4, and the
        // rules together across the boundary of two parts.
        {"uneven counts",
         Parsed(head + "least-leap = 3\nno-semitone-steps = yes\n[part]\nname = a\nset = a\n"
                       "octaves = 3 5\nlevels = -2 -9 -20\nscored = 50\npractice = 80\n"
                       "sub-step = 4\n[part]\nname = b\nset = b\noctaves = 2 6\nscored = 7\n")},
        {"wide leaps in two octaves",
         Parsed(head + "more-than-octave = yes\n[part]\nname = a\noctaves = 2 4\nscored = 24\n")},
    };
    // In the last case two trials in one octave are at most 11 apart, so the plan must alternate
    // octaves 2 and 4; the closest such pair, 35 and 48, is 13 apart and just passes.
    for (const auto& c : cases) {
        for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
            const auto faults = Faults(c.preset, PlanTest(c.preset, seed));
            // Stops at the first broken plan, naming the preset and seed needed to repeat it.
            ASSERT_TRUE(faults.empty()) << c.name << ", seed " << seed << ": " << faults.front();
        }
    }
}

TEST(TestPlanTest, TheSameSeedGivesTheSamePlanAndOthersDiffer) {
    for (const std::string id : {"short", "naming-40", "naming-108"}) {
        SCOPED_TRACE(id);
        const TestPreset preset = Shipped(id);
        std::set<std::vector<int>> orders;
        // The last two seeds use the upper 32 bits. The short test folds a seed into 32 bits,
        // giving 1, 2, 3, 256 and 0 here, which are still five different draws.
        for (std::uint64_t seed : {1ull, 2ull, 3ull, 1ull << 40, ~0ull}) {
            const auto plan = PlanTest(preset, seed);
            const auto again = PlanTest(preset, seed);
            // Both plans are read with the same index below, so their lengths must agree first.
            ASSERT_EQ(plan.size(), again.size());
            std::vector<int> pitches;
            for (std::size_t i = 0; i < plan.size(); ++i) {
                EXPECT_EQ(Pitch(plan[i]), Pitch(again[i]));
                EXPECT_EQ(plan[i].levelDb, again[i].levelDb);
                // Packs pitch and whole decibels into one number: pitch 59 at -7 dB gives 5893.
                // Levels go no lower than -60, so steps of 100 keep neighbouring pitches from
                // colliding.
                pitches.push_back(Pitch(plan[i]) * 100 + static_cast<int>(plan[i].levelDb));
            }
            orders.insert(pitches);
        }
        // The set drops repeated orders, so fewer than five means that two seeds gave the same
        // plan.
        EXPECT_EQ(orders.size(), 5u);
    }
}

// A study reproduced with a seed gets the same trials wherever it runs: the first trials of
// seed 7 are written down here.
TEST(TestPlanTest, ASeedsPlanIsTheSameOnEveryMachine) {
    // std::shuffle and the standard distributions may give different results in different
    // libraries, so a plan drawn through them could pass here on one system and fail on another.
    // Any change to how trials are drawn also shows here, since old seeds would then give other
    // trials.
    const auto plan = PlanTest(Shipped("naming-108"), 7);
    std::vector<std::tuple<int, int, double>> first;
    for (std::size_t i = 0; i < 4; ++i) {
        first.emplace_back(plan[i].tone, plan[i].octave, plan[i].levelDb);
    }
    EXPECT_EQ(first, kNaming108Seed7);
}

TEST(TestPlanTest, TheShortTestKeepsTodaysOrder) {
    const TestPreset preset = Shipped("short");
    for (const std::uint64_t seed : {0ull, 5ull, 123456789ull, (5ull << 32) | 9}) {
        const auto plan = PlanTest(preset, seed);
        // The upper half of the seed is folded into the lower by XOR before the cast drops it: (5
        // << 32) | 9 becomes 9 ^ 5 = 12, while a seed below 2^32 such as 5 stays as it is.
        // PlanTest has to fold in the same way for the orders to match.
        const auto today = AssessmentPlan(FairDraw(static_cast<unsigned>(seed ^ (seed >> 32))));
        std::vector<int> tones;
        for (const PlannedTrial& trial : plan) {
            tones.push_back(trial.tone);
            EXPECT_FALSE(trial.practice);
        }
        EXPECT_EQ(tones, today) << "seed " << seed;
    }
}

// Rules that no order can keep (two tone groups' worth of leaps in one octave) still give a
// plan, with every trial the counts ask for.
TEST(TestPlanTest, RulesNoOrderKeepsStillGiveThePlannedTrials) {
    // Without octaves the part stays in octave 4, where the widest leap is 11 semitones, so a leap
    // above 12 is impossible. PlanTest must still return instead of searching on for an order.
    const TestPreset preset =
        Parsed("id = x\ntitle = X\nmore-than-octave = yes\n[part]\nname = a\nscored = 24\n");
    const auto plan = PlanTest(preset, 3);
    ASSERT_EQ(plan.size(), 24u);
    std::map<int, int> groups;
    for (const PlannedTrial& trial : plan) {
        ++groups[ToneGroupOf(trial.tone)];
    }
    // A group that never came has no entry for the loop below to see, so the number of groups is
    // checked first.
    EXPECT_EQ(groups.size(), 12u);
    for (const auto& [group, count] : groups) {
        // 24 trials over 12 groups make two of each.
        EXPECT_EQ(count, 2) << group;
    }
}

} // namespace
