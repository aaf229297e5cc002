#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/sounds/tone_measure.h"

namespace fs = std::filesystem;

namespace {

struct ExpectedFile {
    std::string name;
    double nominal; // Hz
};

// The names and frequencies the trainer expects, derived here from the naming rules and the
// program's tuning rather than taken from the tool.
std::vector<ExpectedFile> ExpectedFiles() {
    const char* const stems[] = {"do",  "do#", "re",   "re#", "mi",  "fa",
                                 "fa#", "sol", "sol#", "la",  "la#", "si"};
    std::vector<ExpectedFile> files;
    for (int group = 0; group < 12; ++group) {
        const double low = 261.63 * std::pow(2.0, group / 12.0);
        const double high = 261.63 * std::pow(2.0, (group + 1) / 12.0);
        for (int subStep = 1; subStep <= 6; ++subStep) {
            files.push_back({std::string(stems[group]) + std::to_string(subStep) + ".wav",
                             low + (subStep - 1) * (high - low) / 6.0});
        }
    }
    // An interval file sounds at the frequency in its name, "_" standing for the decimal point.
    for (std::string stem : {"415_30", "419_30", "423_30", "427_30", "431_30", "435_30", "440",
                             "444", "448", "452", "456", "460", "466_16"}) {
        const std::string name = stem + ".wav";
        std::replace(stem.begin(), stem.end(), '_', '.');
        files.push_back({name, std::stod(stem)});
    }
    return files;
}

int RunTool(const std::string& arguments, const fs::path& errorOutput) {
    const std::string command =
        std::string(AUDELO_MAKE_SOUNDS) + " " + arguments + " 2>" + errorOutput.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "audelo-sounds-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

int MaxStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t n = std::max<std::size_t>(from, 1); n < to; ++n) {
        largest = std::max(largest, std::abs(s[n] - s[n - 1]));
    }
    return largest;
}

// Makes both sets once, with the real tool, into a private folder.
class RecordingSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = MakeTempFolder();
        ASSERT_EQ(RunTool((folder_ / "piano").string(), folder_ / "piano.err"), 0)
            << ReadText(folder_ / "piano.err");
        ASSERT_EQ(RunTool((folder_ / "sine").string() + " --sine", folder_ / "sine.err"), 0)
            << ReadText(folder_ / "sine.err");
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static const std::vector<fs::path>& SetFolders() {
        static const std::vector<fs::path> folders{folder_ / "piano", folder_ / "sine"};
        return folders;
    }

    static inline fs::path folder_;
};

TEST_F(RecordingSetTest, HoldsExactlyTheFilesTheTrainerPlaysAsMonoSixteenBit) {
    std::set<std::string> expected;
    for (const ExpectedFile& file : ExpectedFiles()) {
        expected.insert(file.name);
    }
    ASSERT_EQ(expected.size(), 85u);
    for (const fs::path& set : SetFolders()) {
        std::set<std::string> present;
        for (const auto& entry : fs::directory_iterator(set)) {
            present.insert(entry.path().filename().string());
        }
        EXPECT_EQ(present, expected) << set;
        for (const std::string& name : expected) {
            SCOPED_TRACE(set / name);
            const tone_measure::Tone tone = tone_measure::ReadTone(set / name);
            EXPECT_EQ(tone.samplesPerSec, 44100u);
            EXPECT_EQ(tone.bitsPerSample, 16u);
            EXPECT_EQ(tone.channels, 1u);
            const double seconds = static_cast<double>(tone.samples.size()) / 44100.0;
            EXPECT_GE(seconds, 1.4);
            EXPECT_LE(seconds, 1.6);
        }
    }
}

// A user training absolute pitch learns whatever the files sound like.
TEST_F(RecordingSetTest, EveryFundamentalIsWithinFiveHundredthsOfAHertzOfItsNominal) {
    for (const fs::path& set : SetFolders()) {
        for (const ExpectedFile& file : ExpectedFiles()) {
            SCOPED_TRACE(set / file.name);
            const tone_measure::Tone tone = tone_measure::ReadTone(set / file.name);
            const double measured = tone_measure::PeakFrequency(
                tone.samples, tone.samplesPerSec, file.nominal - 3.0, file.nominal + 3.0);
            EXPECT_NEAR(measured, file.nominal, 0.05);
        }
    }
}

// The program's own figures for the Do group and the next semitone.
TEST_F(RecordingSetTest, FirstGroupSoundsAtTheProgramsOwnFigures) {
    const struct {
        const char* name;
        double hertz;
    } figures[] = {{"do1.wav", 261.63}, {"do2.wav", 264.22}, {"do3.wav", 266.81},
                   {"do4.wav", 269.40}, {"do5.wav", 271.99}, {"do6.wav", 274.58},
                   {"do#1.wav", 277.18}};
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.name);
        const tone_measure::Tone tone = tone_measure::ReadTone(SetFolders()[0] / figure.name);
        EXPECT_NEAR(tone_measure::PeakFrequency(tone.samples, tone.samplesPerSec,
                                                figure.hertz - 3.0, figure.hertz + 3.0),
                    figure.hertz, 0.05);
    }
}

TEST_F(RecordingSetTest, TonesStartAndEndWithoutAClickAndNeverClip) {
    const std::size_t fiveMs = 44100 / 200;
    for (const fs::path& set : SetFolders()) {
        for (const ExpectedFile& file : ExpectedFiles()) {
            SCOPED_TRACE(set / file.name);
            const std::vector<std::int16_t> s = tone_measure::ReadTone(set / file.name).samples;
            ASSERT_GT(s.size(), 4 * fiveMs);
            // The silence before and after the file meets its first and last samples.
            EXPECT_LE(std::abs(s.front()), 32);
            EXPECT_LE(std::abs(s.back()), 32);
            // A smooth attack and release keep the edges gentler than the tone's own slope.
            const int bodyStep = MaxStep(s, fiveMs, s.size() - fiveMs);
            EXPECT_LE(MaxStep(s, 0, fiveMs), bodyStep * 3 / 4);
            EXPECT_LE(MaxStep(s, s.size() - fiveMs, s.size()), bodyStep * 3 / 4);

            const auto [low, high] = std::minmax_element(s.begin(), s.end());
            const int peak = std::max(-*low, static_cast<int>(*high));
            EXPECT_LT(peak, 32767 * 95 / 100) << "too close to clipping";
            EXPECT_GT(peak, 32767 / 10) << "too quiet to train with";
        }
    }
}

TEST_F(RecordingSetTest, PianoToneCarriesUpperPartialsAndSineNone) {
    for (const ExpectedFile& file : ExpectedFiles()) {
        SCOPED_TRACE(file.name);
        const auto secondPartialRatio = [&](const fs::path& set) {
            const tone_measure::Tone tone = tone_measure::ReadTone(set / file.name);
            return tone_measure::WindowedMagnitude(tone.samples, 2 * file.nominal, 44100) /
                   tone_measure::WindowedMagnitude(tone.samples, file.nominal, 44100);
        };
        EXPECT_GT(secondPartialRatio(SetFolders()[0]), 0.1);
        EXPECT_LT(secondPartialRatio(SetFolders()[1]), 0.001);
    }
}

// The measurement itself must resolve far finer than the tolerance it checks, on a decaying tone
// with partials like the set's.
TEST(ToneMeasureTest, ResolvesAThousandthOfAHertzOnADecayingHarmonicTone) {
    for (const double hertz : {261.63, 277.2, 440.06, 466.16}) {
        SCOPED_TRACE(hertz);
        std::vector<std::int16_t> samples(66150);
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const double t = static_cast<double>(n) / 44100.0;
            double value = 0.0;
            for (int k = 1; k <= 4; ++k) {
                value += std::exp(-t * k) / k * std::sin(2 * std::numbers::pi * k * hertz * t);
            }
            samples[n] = static_cast<std::int16_t>(std::lround(value * 12000.0));
        }
        EXPECT_NEAR(tone_measure::PeakFrequency(samples, 44100, hertz - 3.0, hertz + 3.0), hertz,
                    0.001);
    }
}

TEST(MakeSoundsToolTest, RejectsBadArgumentsWithUsage) {
    const fs::path folder = MakeTempFolder();
    for (const std::string& arguments : {std::string(), (folder / "out").string() + " --square",
                                         (folder / "out").string() + " --sine extra"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunTool(arguments, folder / "err"), 2);
        EXPECT_NE(ReadText(folder / "err").find("usage: audelo-make-sounds OUTDIR [--sine]"),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
    fs::remove_all(folder);
}

TEST(MakeSoundsToolTest, FailsWhenTheFolderCannotBeMade) {
    const fs::path folder = MakeTempFolder();
    std::ofstream(folder / "plain-file") << "x";
    EXPECT_EQ(RunTool((folder / "plain-file" / "sounds").string(), folder / "err"), 1);
    EXPECT_NE(ReadText(folder / "err").find("audelo-make-sounds:"), std::string::npos);
    fs::remove_all(folder);
}

} // namespace
