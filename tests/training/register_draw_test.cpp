// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quiz_environment.h"
#include "core/recording_files.h"
#include "core/registers.h"
#include "core/tested_octave.h"
#include "core/tone_vocabulary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pearson's chi-square statistic of the counts against a uniform spread.
double ChiSquare(const std::vector<int>& counts) {
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (const int count : counts) {
        sum += (count - expected) * (count - expected) / expected;
    }
    return sum;
}

// The upper 0.1 % points of the chi-square distribution by degrees of freedom (index): a fair
// draw exceeds one once in a thousand seeds, and the seed is fixed.
constexpr std::array<double, 5> kChiSquareAt0001{0.0, 10.83, 13.82, 16.27, 18.47};
constexpr unsigned kSeed = 20261218;
constexpr int kDraws = 10'000;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << 'x';
}

// An octave subfolder holding all 72 stems, every `flacEvery`-th as FLAC (0: all WAV), with
// `leaveOut` stems missing from its end.
void WriteOctave(const fs::path& set, int octave, int flacEvery, int leaveOut = 0) {
    for (int index = 0; index < kToneCount - leaveOut; ++index) {
        const bool flac = flacEvery > 0 && index % flacEvery == 0;
        Touch(set / OctaveFolderName(octave) /
              (ToneStem(Tone::OfIndex(index)) + (flac ? ".flac" : ".wav")));
    }
}

// An octave counts when its folder holds all 72 stems in either form; a folder short of one, a
// folder of another name, or the files at the wrong depth do not.
TEST(SetOctaves, AnOctaveIsHeldWhenItsFolderHoldsEveryStem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path set = fs::path(dir.path().toStdString()) / "harp";
    WriteOctave(set, 3, 0);
    WriteOctave(set, 5, 1);
    WriteOctave(set, 6, 7);
    WriteOctave(set, 2, 0, 1);
    Touch(set / "octave7" / "do1.wav");
    EXPECT_EQ(OctavesHeld(set), (std::vector<int>{3, 4, 5, 6}));
    fs::remove(set / "octave5" / "si6.flac");
    Touch(set / "octave5" / "si6.FLAC");
    EXPECT_EQ(OctavesHeld(set), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(OctavesHeld(fs::path(dir.path().toStdString()) / "none"), (std::vector<int>{4}));

    EXPECT_EQ(OctaveFileName(4, 0), "do1.wav");
    EXPECT_EQ(OctaveFileName(2, kToneCount - 1), "octave2/si6.wav");
}

TEST(SetOctaves, TheFamilyIsTheFirstLineOfFamilyTxt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path set(dir.path().toStdString());
    struct Case {
        std::string text;
        std::string family;
    };
    const std::vector<Case> cases{
        {"keyboard\n", "keyboard"}, {"  plucked string \r\nsecond line", "plucked string"},
        {"voice", "voice"},         {"", ""},
        {"Keyboard", ""},           {"brass; rm -rf /", ""},
        {std::string(60, 'a'), ""},
    };
    for (const Case& c : cases) {
        std::ofstream(set / "family.txt", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(FamilyOf(set), c.family) << c.text;
    }
    fs::remove(set / "family.txt");
    EXPECT_EQ(FamilyOf(set), "");
}

TEST(SetOctaves, ChosenOctavesInTheSettings) {
    struct Case {
        std::string text;
        std::vector<int> octaves;
    };
    const std::vector<Case> cases{
        {"", {4}},      {"4", {4}},        {"5,3,3", {3, 5}}, {"2,3,4,5,6", {2, 3, 4, 5, 6}},
        {"1,7,x", {4}}, {"3,,6,", {3, 6}}, {" 3,5", {3, 5}},  {"03", {3}},
        {"3.5,2", {2}}, {"-2,6", {6}},     {"6 2", {2, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitOctaves(c.text), c.octaves) << c.text;
    }
    EXPECT_EQ(JoinOctaves({2, 4, 6}), "2 4 6");
    EXPECT_EQ(SplitOctaves(JoinOctaves({2, 4, 6})), (std::vector<int>{2, 4, 6}));
}

struct Counts {
    std::map<fs::path, int> sets;
    std::map<fs::path, std::map<int, int>> octaves;
};

Counts Tally(const std::vector<SetOctaves>& sets, const std::optional<SetOctaves>& heldOutSet,
             const RegisterChoice& choice, DrawFor purpose) {
    const std::function<int(int)> draw = FairDraw(kSeed);
    Counts counts;
    for (int question = 0; question < kDraws; ++question) {
        const QuestionRegister drawn = DrawRegister(sets, heldOutSet, choice, purpose, draw);
        ++counts.sets[drawn.set];
        ++counts.octaves[drawn.set][drawn.octave];
    }
    return counts;
}

std::vector<int> Values(const std::map<fs::path, int>& counts) {
    std::vector<int> values;
    for (const auto& [key, count] : counts) {
        values.push_back(count);
    }
    return values;
}
std::vector<int> Values(const std::map<int, int>& counts) {
    std::vector<int> values;
    for (const auto& [key, count] : counts) {
        values.push_back(count);
    }
    return values;
}

// Each question takes its set evenly from those played, then its octave evenly from the chosen
// ones its set holds. Training never draws the held-out octave or set; a test draws both, the
// held-out set as one more set beside the played ones.
TEST(RegisterDraw, EvenOverSetsAndTheirOctavesWithTheHeldOutOnlyInATest) {
    const std::vector<SetOctaves> played{
        {"/sets/piano", {2, 3, 4, 5, 6}},
        {"/sets/harp", {4}},
        {"/sets/clarinet", {3, 4, 5}},
    };
    const SetOctaves voice{"/sets/voice", {3, 4, 5}};
    RegisterChoice choice;
    choice.octaves = {3, 4, 5, 6};
    choice.heldOutOctave = 5;
    choice.heldOutSet = "clarinet";

    struct Case {
        DrawFor purpose;
        std::optional<SetOctaves> heldOut;
        std::map<fs::path, std::vector<int>> expected; // each set drawn, with its octaves
    };
    const std::vector<Case> cases{
        {DrawFor::Training, voice, {{"/sets/piano", {3, 4, 6}}, {"/sets/harp", {4}}}},
        {DrawFor::Assessment,
         std::nullopt,
         {{"/sets/piano", {3, 4, 5, 6}}, {"/sets/harp", {4}}, {"/sets/clarinet", {3, 4, 5}}}},
        {DrawFor::Assessment,
         voice,
         {{"/sets/piano", {3, 4, 5, 6}},
          {"/sets/harp", {4}},
          {"/sets/clarinet", {3, 4, 5}},
          {"/sets/voice", {3, 4, 5}}}},
    };
    for (const Case& c : cases) {
        const Counts counts = Tally(played, c.heldOut, choice, c.purpose);
        ASSERT_EQ(counts.sets.size(), c.expected.size());
        const std::vector<int> setCounts = Values(counts.sets);
        EXPECT_LT(ChiSquare(setCounts), kChiSquareAt0001[setCounts.size() - 1]);
        for (const auto& [set, octaves] : c.expected) {
            ASSERT_TRUE(counts.octaves.contains(set)) << set;
            const std::map<int, int>& drawn = counts.octaves.at(set);
            std::vector<int> seen;
            for (const auto& [octave, count] : drawn) {
                seen.push_back(octave);
            }
            EXPECT_EQ(seen, octaves) << set;
            const std::vector<int> octaveCounts = Values(drawn);
            if (octaveCounts.size() > 1) {
                EXPECT_LT(ChiSquare(octaveCounts), kChiSquareAt0001[octaveCounts.size() - 1])
                    << set;
            }
        }
    }
}

// The catalogue's octave alone and one set: no draw is asked for, so the questions come out as
// they did before octaves could be chosen. A set holding none of the chosen octaves plays the
// catalogue's.
TEST(RegisterDraw, OneSetInTheCatalogueOctaveAsksNoDraw) {
    int asked = 0;
    const std::function<int(int)> draw = [&](int) {
        ++asked;
        return 0;
    };
    const std::vector<SetOctaves> one{{"/sets/piano", {2, 3, 4, 5, 6}}};
    const QuestionRegister drawn = DrawRegister(one, std::nullopt, {}, DrawFor::Training, draw);
    EXPECT_EQ(drawn.set, "/sets/piano");
    EXPECT_EQ(drawn.octave, kCatalogueOctave);
    EXPECT_EQ(asked, 0);

    RegisterChoice low;
    low.octaves = {2, 3};
    const std::vector<SetOctaves> catalogueOnly{{"/sets/mine", {4}}};
    EXPECT_EQ(DrawRegister(catalogueOnly, std::nullopt, low, DrawFor::Training, draw).octave,
              kCatalogueOctave);
    EXPECT_EQ(asked, 0);
}

} // namespace

namespace {

// The course keeps to the catalogue's octave through its first twelve levels, then adds one
// chosen octave a level, nearest first, never the held-out one; the catalogue's always stays,
// even when it is not among those chosen.
TEST(RegisterDraw, TheCourseAddsOneOctaveALevelOnceItsTwelveTonesArePassed) {
    RegisterChoice all;
    all.octaves = {2, 3, 4, 5, 6};
    RegisterChoice heldOut = all;
    heldOut.heldOutOctave = 3;
    RegisterChoice high;
    high.octaves = {5, 6};
    const RegisterChoice catalogueOnly;
    struct Case {
        const RegisterChoice& choice;
        int level;
        std::vector<int> octaves;
    };
    const std::vector<Case> cases{
        {all, 1, {4}},
        {all, 12, {4}},
        {all, 13, {3, 4}},
        {all, 14, {3, 4, 5}},
        {all, 15, {2, 3, 4, 5}},
        {all, 48, {2, 3, 4, 5, 6}},
        {heldOut, 13, {4, 5}},
        {heldOut, 48, {2, 4, 5, 6}},
        {high, 13, {4, 5}},
        {high, 30, {4, 5, 6}},
        {catalogueOnly, 48, {4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CourseOctaves(c.choice, c.level), c.octaves) << "level " << c.level;
    }
}

// Test mode and the drill play in the octave of the question asked last while it is still
// chosen (or held out: a test played it), else the lowest chosen; the catalogue's where the set
// lacks that one.
TEST(RegisterDraw, TestModePlaysTheLastQuestionsOctaveOrTheLowestChosen) {
    RegisterChoice low;
    low.octaves = {3, 5};
    low.heldOutOctave = 2;
    RegisterChoice outer;
    outer.octaves = {2, 5};
    const RegisterChoice catalogueOnly;
    const std::vector<int> every{2, 3, 4, 5, 6};
    struct Case {
        const RegisterChoice& choice;
        std::optional<int> lastQuestion;
        std::vector<int> held;
        int octave;
    };
    const std::vector<Case> cases{
        {catalogueOnly, std::nullopt, every, 4},
        {catalogueOnly, 4, every, 4},
        {low, std::nullopt, every, 3},
        {low, 5, every, 5},
        {low, 4, every, 3}, // asked before octave 4 was left out
        {low, 2, every, 2},
        {low, 5, {4}, 4},
        {outer, std::nullopt, {4, 5}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestedOctave(c.choice, c.lastQuestion, c.held), c.octave)
            << "last " << c.lastQuestion.value_or(0) << ", lowest " << c.choice.octaves.front();
    }
}

} // namespace
