// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a run: answers to figures for each preset (with Si and Do as neighbours), the
// breakdowns a preset varies, the split-half agreement on fixtures of known answer, and the same
// figures recomputed from the log's rows.
#include "core/test_presets/test_report.h"

#include <gtest/gtest.h>

using namespace pitchtest;

namespace {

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

// Tone groups at sub-step 1 unless told.
constexpr int Do = 0, Re = 2, Mi = 4, Fa = 5, Sol = 7, La = 9, LaSharp = 10, Si = 11;

struct Played {
    int part = 0;
    std::string set;
    int octave = 4;
    double levelDb = 0;
};

TestAnswer Answer(const Played& played, int target, int answer, std::int64_t reactionMs,
                  bool practice = false) {
    TestAnswer made;
    made.trial.part = played.part;
    made.trial.set = played.set;
    made.trial.octave = played.octave;
    made.trial.levelDb = played.levelDb;
    made.trial.practice = practice;
    made.trial.tone = target;
    made.answer = answer;
    made.reactionMs = reactionMs;
    return made;
}

int T(int group, int subStep = 1) {
    return ToneIndex(group, subStep);
}

struct Figures {
    int trials;
    int exact;
    double points;
    double scaledScore;
    std::optional<double> semitones, cents, reactionMs;
};

void ExpectFigures(const TestFigures& got, const Figures& expected) {
    EXPECT_EQ(got.trials, expected.trials);
    EXPECT_EQ(got.exact, expected.exact);
    EXPECT_DOUBLE_EQ(got.points, expected.points);
    EXPECT_DOUBLE_EQ(got.scaledScore, expected.scaledScore);
    const auto near = [](const std::optional<double>& a, const std::optional<double>& b) {
        return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 0.01);
    };
    EXPECT_TRUE(near(got.meanAbsSemitones, expected.semitones));
    EXPECT_TRUE(near(got.meanAbsCents, expected.cents));
    EXPECT_TRUE(near(got.medianReactionMs, expected.reactionMs));
}

std::vector<std::string> Labels(const std::vector<std::pair<std::string, TestFigures>>& rows) {
    std::vector<std::string> labels;
    for (const auto& [label, figures] : rows) {
        labels.push_back(label);
    }
    return labels;
}

TEST(TestReportTest, AnswersGiveTheFiguresOfEachPreset) {
    const Played sine3{0, "sine", 3}, sine5{0, "sine", 5}, piano2{1, "piano", 2};
    const Played loud{0, "synth", 3, -1}, middle{0, "synth", 4, -4}, soft{0, "synth", 5, -7};
    using Rows = std::vector<std::string>;
    const struct {
        std::string name;
        TestPreset preset;
        std::vector<TestAnswer> answers;
        Figures whole;
        Rows parts{}, timbres{}, octaves{}, levels{};
    } cases[] = {
        // Si and Do are a semitone apart round the octave, both ways (100 cents); three sub-steps
        // off is exact (50.72 cents: sub-steps divide a semitone evenly in Hz); no answer scores
        // nothing and leaves the means; a tritone is 600 cents.
        {"short",
         Shipped("short"),
         {Answer({}, T(Si), T(Do), 1000), Answer({}, T(Do), T(Si), 3000),
          Answer({}, T(Re), T(Re, 4), 2000), Answer({}, T(Fa), -1, 9000),
          Answer({}, T(Fa), T(Si), 500)},
         {5, 1, 2.5, 2.5, 2.0, 212.68, 1500.0}},
        // Practice is never scored; each part on the protocol's 36 points; the whole on the same
        // scale.
        {"naming-40",
         Shipped("naming-40"),
         {Answer(sine3, T(Mi), T(Do), 100, true), Answer(sine3, T(Do), T(Do), 800),
          Answer(sine5, T(La), T(LaSharp), 1200), Answer(piano2, T(Mi), T(Mi), 600),
          Answer(piano2, T(Mi), T(Sol), 1000)},
         {4, 2, 2.75, 24.75, 1.0, 100.0, 900.0},
         {"Sine tones", "Piano tones"},
         {"piano", "sine"},
         {"2", "3", "5"}},
        {"naming-108",
         Shipped("naming-108"),
         {Answer(soft, T(Si), T(Do), 700), Answer(loud, T(Do), T(Do), 500),
          Answer(middle, T(Sol), -1, 9000), Answer(loud, T(Sol), T(Sol), 900)},
         {4, 2, 2.75, 2.75, 1.0 / 3, 100.0 / 3, 700.0},
         {},
         {},
         {"3", "4", "5"},
         {"-1 dB", "-4 dB", "-7 dB"}},
        {"nothing answered", Shipped("naming-108"), {}, {0, 0, 0, 0, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestReport report = ScoreTest(c.preset, c.answers);
        ExpectFigures(report.whole, c.whole);
        EXPECT_EQ(Labels(report.byPart), c.parts);
        EXPECT_EQ(Labels(report.byTimbre), c.timbres);
        EXPECT_EQ(Labels(report.byOctave), c.octaves);
        EXPECT_EQ(Labels(report.byLevel), c.levels);
    }
}

TEST(TestReportTest, EachPartIsScoredApartOnTheProtocolsScale) {
    const TestPreset preset = Shipped("naming-40");
    const Played sine{0, "sine", 4}, piano{1, "piano", 4};
    const TestReport report =
        ScoreTest(preset, {Answer(sine, T(Do), T(Do), 800), Answer(sine, T(La), T(LaSharp), 1200),
                           Answer(piano, T(Mi), T(Mi), 600), Answer(piano, T(Mi), T(Sol), 1000)});
    ASSERT_EQ(report.byPart.size(), 2u);
    ExpectFigures(report.byPart[0].second, {2, 1, 1.75, 31.5, 0.5, 50.0, 1000.0});
    ExpectFigures(report.byPart[1].second, {2, 1, 1.0, 18.0, 1.5, 150.0, 800.0});
    EXPECT_EQ(report.byPart[0].second.Accuracy(), 0.5);
    EXPECT_FALSE(TestFigures{}.Accuracy());
}

// 24 scored trials, each tone group twice in a row: its first trial falls in the odd half, its
// second in the even one, so each group is an item scored once in each half.
std::vector<TestAnswer> PairedAnswers(const std::array<bool, 12>& oddRight,
                                      const std::array<bool, 12>& evenRight) {
    std::vector<TestAnswer> answers;
    for (int group = 0; group < 12; ++group) {
        const int wrong = (group + 3) % 12;
        answers.push_back(Answer({}, T(group), T(oddRight[group] ? group : wrong), 1000));
        answers.push_back(Answer({}, T(group), T(evenRight[group] ? group : wrong), 1000));
    }
    return answers;
}

TEST(TestReportTest, TheSplitHalfAgreementIsCorrectedForLength) {
    constexpr bool R = true, W = false;
    const std::array<bool, 12> firstSixRight{R, R, R, R, R, R, W, W, W, W, W, W};
    const struct {
        std::string name;
        std::array<bool, 12> odd, even;
        std::optional<double> splitHalf;
    } cases[] = {
        // The halves agree on 8 of 12 items: r = (8 - 4) / 12 * 0.25 / 0.25 = 1/3, and
        // 2r / (1 + r) = 0.5.
        {"agreeing on 8 of 12", firstSixRight, {R, R, R, R, W, W, R, R, W, W, W, W}, 0.5},
        {"agreeing on all", firstSixRight, firstSixRight, 1.0},
        // r = -1/3: the correction keeps the sign, 2r / (1 + r) = -1.
        {"agreeing on 4 of 12", firstSixRight, {R, R, W, W, W, W, R, R, R, R, W, W}, -1.0},
        // r = -1: no figure.
        {"opposite halves", firstSixRight, {W, W, W, W, W, W, R, R, R, R, R, R}, std::nullopt},
        // A half that does not vary says nothing of agreement.
        {"all right", {R, R, R, R, R, R, R, R, R, R, R, R}, firstSixRight, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto splitHalf = ScoreTest(Shipped("short"), PairedAnswers(c.odd, c.even)).splitHalf;
        ASSERT_EQ(splitHalf.has_value(), c.splitHalf.has_value());
        if (splitHalf) {
            EXPECT_NEAR(*splitHalf, *c.splitHalf, 1e-9);
        }
    }
    // Too few items in both halves.
    EXPECT_FALSE(
        ScoreTest(Shipped("short"), {Answer({}, T(Do), T(Do), 1), Answer({}, T(Re), T(Mi), 1)})
            .splitHalf);
}

TEST(TestReportTest, TheLogsRowsGiveTheSameReport) {
    const TestPreset preset = Shipped("naming-40");
    const Played sine3{0, "sine", 3}, piano2{1, "piano", 2}, piano4{1, "piano", 4};
    std::vector<TestAnswer> answers;
    for (int group = 0; group < 12; ++group) {
        answers.push_back(Answer(sine3, T(group), T((group * 5) % 12), 400 + 10 * group));
        answers.push_back(Answer(group % 2 ? piano2 : piano4, T(group), group % 3 ? T(group) : -1,
                                 900 - 20 * group));
    }
    std::vector<progress::Trial> rows;
    for (const TestAnswer& answer : answers) {
        progress::Trial row;
        row.mode = progress::TrialMode::Assessment;
        row.preset = preset.id;
        row.set = answer.trial.set;
        row.octave = answer.trial.octave;
        row.target = Tone::OfIndex(answer.trial.tone);
        if (answer.answer >= 0) {
            row.answer = Tone::OfIndex(answer.answer);
        }
        row.reactionMs = answer.reactionMs;
        rows.push_back(row);
        // A later answer to the same question is no part of the test's score.
        row.attempt = 2;
        row.answer = row.target;
        rows.push_back(row);
    }
    const TestReport fromAnswers = ScoreTest(preset, answers);
    const TestReport fromRows = ReportOfRows(preset, rows);
    const auto expectSame = [](const TestFigures& a, const TestFigures& b) {
        ExpectFigures(a, {b.trials, b.exact, b.points, b.scaledScore, b.meanAbsSemitones,
                          b.meanAbsCents, b.medianReactionMs});
    };
    expectSame(fromRows.whole, fromAnswers.whole);
    ASSERT_EQ(Labels(fromRows.byPart), Labels(fromAnswers.byPart));
    ASSERT_EQ(Labels(fromRows.byOctave), (std::vector<std::string>{"2", "3", "4"}));
    for (std::size_t i = 0; i < fromRows.byPart.size(); ++i) {
        expectSame(fromRows.byPart[i].second, fromAnswers.byPart[i].second);
    }
    for (std::size_t i = 0; i < fromRows.byOctave.size(); ++i) {
        expectSame(fromRows.byOctave[i].second, fromAnswers.byOctave[i].second);
    }
    EXPECT_EQ(fromRows.splitHalf, fromAnswers.splitHalf);
}

} // namespace
