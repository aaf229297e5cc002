// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/sounds/set_measure.h"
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

int RunTool(const std::string& arguments, const fs::path& output, const fs::path& errorOutput) {
    const std::string command = std::string(AUDELO_MAKE_SOUNDS) + " " + arguments + " >" +
                                output.string() + " 2>" + errorOutput.string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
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

// The fundamental as the sets are tuned by it: one second from 50 ms after the onset.
double Fundamental(const std::vector<std::int16_t>& samples, double nominal) {
    return tone_measure::PeakFrequency(samples, 44100, nominal - 3.0, nominal + 3.0,
                                       set_measure::Onset(samples) + 44100 / 20, 44100);
}

// A measure of every file of a set, in catalogue order (the 72 by rising frequency, then the
// interval files).
template <typename Measure> std::vector<double> MeasureSet(const fs::path& set, Measure measure) {
    std::vector<double> values;
    for (const ExpectedFile& file : ExpectedFiles()) {
        values.push_back(measure(tone_measure::ReadTone(set / file.name).samples, file));
    }
    return values;
}

double Spread(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

// The sets the build made into <build>/sounds, one for each timbre the tool lists.
class RecordingSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = MakeTempFolder();
        ASSERT_EQ(RunTool("--list-timbres", scratch_ / "list", scratch_ / "err"), 0);
        std::istringstream lines(ReadText(scratch_ / "list"));
        for (std::string name; std::getline(lines, name);) {
            timbres_.push_back(name);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    static fs::path SetFolder(const std::string& timbre) {
        return fs::path(AUDELO_SOUND_DIR) / timbre;
    }

    static inline fs::path scratch_;
    static inline std::vector<std::string> timbres_;
};

TEST_F(RecordingSetTest, PianoIsTheFirstTimbreBesideOtherInstrumentsTheSynthToneAndTheSine) {
    ASSERT_FALSE(timbres_.empty());
    EXPECT_EQ(timbres_.front(), "piano");
    for (const char* name : {"strings", "clarinet", "guitar", "synth", "sine"}) {
        EXPECT_NE(std::find(timbres_.begin(), timbres_.end(), name), timbres_.end()) << name;
    }
}

TEST_F(RecordingSetTest, EverySetHoldsExactlyTheFilesTheTrainerPlaysAsMonoSixteenBit) {
    std::set<std::string> expected;
    for (const ExpectedFile& file : ExpectedFiles()) {
        expected.insert(file.name);
    }
    ASSERT_EQ(expected.size(), 85u);
    for (const std::string& timbre : timbres_) {
        const fs::path set = SetFolder(timbre);
        ASSERT_TRUE(fs::is_directory(set)) << set;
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

// A user training absolute pitch learns whatever the files sound like. A synthesized tone holds
// one exact frequency, so its one-second estimate must hit it. A sampled note's estimate over
// its first second moves by tenths of a hertz with the stretch it is taken over (beating,
// decay); the sets are tuned by the windows through the whole held note (below), within which
// its one-second estimate must also lie.
TEST_F(RecordingSetTest,
       OneSecondFundamentalsAreOnNominalExactForSynthesizedTonesWithinTwoCentsForSampled) {
    const std::set<std::string> synthesized{"synth", "sine"};
    for (const std::string& timbre : timbres_) {
        double worst = 0.0;
        for (const ExpectedFile& file : ExpectedFiles()) {
            SCOPED_TRACE(SetFolder(timbre) / file.name);
            const tone_measure::Tone tone = tone_measure::ReadTone(SetFolder(timbre) / file.name);
            const double error = Fundamental(tone.samples, file.nominal) - file.nominal;
            const double twoCents = file.nominal * (std::exp2(2.0 / 1200.0) - 1.0);
            EXPECT_LE(std::abs(error), synthesized.contains(timbre) ? 0.05 : twoCents);
            worst = std::max(worst, std::abs(error));
        }
        RecordProperty(timbre + "_worst_pitch_error_hz", std::to_string(worst));
        std::cout << timbre << ": worst fundamental error over the first second " << worst
                  << " Hz\n";
    }
}

// A listener hears the pitch of the whole note, not of its first second: every 300 ms window
// through the held note must lie within 2 cents of the file's frequency, a ninth of a sub-step.
TEST_F(RecordingSetTest, EveryWindowOfEveryFileHoldsWithinTwoCentsOfItsFrequency) {
    for (const std::string& timbre : timbres_) {
        double worst = 0.0;
        for (const ExpectedFile& file : ExpectedFiles()) {
            SCOPED_TRACE(SetFolder(timbre) / file.name);
            const tone_measure::Tone tone = tone_measure::ReadTone(SetFolder(timbre) / file.name);
            const std::vector<double> cents = set_measure::WindowCents(tone.samples, file.nominal);
            ASSERT_GE(cents.size(), 8u) << "the note is held for less than a second";
            for (const double c : cents) {
                EXPECT_LE(std::abs(c), 2.0);
                worst = std::max(worst, std::abs(c));
            }
        }
        RecordProperty(timbre + "_worst_window_cents", std::to_string(worst));
        std::cout << timbre << ": worst window " << worst << " cents from its frequency\n";
    }
}

// The program's own figures for the Do group and the next semitone.
TEST_F(RecordingSetTest, FirstGroupOfThePianoSoundsAtTheProgramsOwnFigures) {
    const struct {
        const char* name;
        double hertz;
    } figures[] = {{"do1.wav", 261.63}, {"do2.wav", 264.22}, {"do3.wav", 266.81},
                   {"do4.wav", 269.40}, {"do5.wav", 271.99}, {"do6.wav", 274.58},
                   {"do#1.wav", 277.18}};
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.name);
        const tone_measure::Tone tone = tone_measure::ReadTone(SetFolder("piano") / figure.name);
        EXPECT_NEAR(Fundamental(tone.samples, figure.hertz), figure.hertz, 0.05);
    }
}

TEST_F(RecordingSetTest, TonesStartAndEndInSilenceWithoutAClickAndNeverClip) {
    const std::size_t fiveMs = 44100 / 200;
    for (const std::string& timbre : timbres_) {
        for (const ExpectedFile& file : ExpectedFiles()) {
            SCOPED_TRACE(SetFolder(timbre) / file.name);
            const std::vector<std::int16_t> s =
                tone_measure::ReadTone(SetFolder(timbre) / file.name).samples;
            ASSERT_GT(s.size(), 4 * fiveMs);
            // The silence before and after the file meets its first and last samples.
            EXPECT_LE(std::abs(s.front()), 32);
            EXPECT_LE(std::abs(s.back()), 32);
            // The note comes in and goes out gentler than its own steepest slope: no step at the
            // onset or at either end.
            const std::size_t onset = set_measure::Onset(s);
            const int bodyStep = MaxStep(s, onset + fiveMs, s.size() - fiveMs);
            EXPECT_LE(MaxStep(s, 0, onset + 44100 / 1000), bodyStep * 3 / 4);
            EXPECT_LE(MaxStep(s, s.size() - fiveMs, s.size()), bodyStep * 3 / 4);

            const auto [low, high] = std::minmax_element(s.begin(), s.end());
            const int peak = std::max(-*low, static_cast<int>(*high));
            EXPECT_LT(peak, 32767 * 95 / 100) << "too close to clipping";
            EXPECT_GT(peak, 32767 / 10) << "too quiet to train with";
        }
    }
}

// Loudness must give no cue to the pitch: neither the loudness of the whole note nor that of its
// loudest 400 ms, which is what a listener hears of a short note.
TEST_F(RecordingSetTest, EveryFileOfASetIsWithinOneDecibelOfTheOthersInLoudness) {
    for (const std::string& timbre : timbres_) {
        const auto integrated = MeasureSet(SetFolder(timbre), [](const auto& samples, const auto&) {
            return set_measure::IntegratedLufs(samples);
        });
        const auto momentary = MeasureSet(SetFolder(timbre), [](const auto& samples, const auto&) {
            return set_measure::LoudestMomentaryLufs(samples);
        });
        EXPECT_LE(Spread(integrated), 1.0) << timbre << " integrated";
        EXPECT_LE(Spread(momentary), 1.0) << timbre << " loudest 400 ms";
        RecordProperty(timbre + "_integrated_spread_db", std::to_string(Spread(integrated)));
        RecordProperty(timbre + "_momentary_spread_db", std::to_string(Spread(momentary)));
        std::cout << timbre << ": integrated loudness spread " << Spread(integrated)
                  << " dB, loudest 400 ms spread " << Spread(momentary) << " dB\n";
    }
}

// A sampled instrument changes sample zone every few keys; where it does inside the octave, the
// neighbouring files must not step in loudness or brightness, or the step names the note.
TEST_F(RecordingSetTest, NeighbouringTonesStepByLessThanADecibelAndATenthInBrightness) {
    constexpr std::size_t kCatalogue = 72;
    for (const std::string& timbre : timbres_) {
        const auto momentary = MeasureSet(SetFolder(timbre), [](const auto& samples, const auto&) {
            return set_measure::LoudestMomentaryLufs(samples);
        });
        const auto centroid = MeasureSet(SetFolder(timbre), [](const auto& samples, const auto&) {
            return set_measure::SpectralCentroid(samples);
        });
        double loudnessStep = 0.0;
        double brightnessStep = 0.0;
        for (std::size_t i = 1; i < kCatalogue; ++i) {
            SCOPED_TRACE(timbre + " " + ExpectedFiles()[i].name);
            loudnessStep = std::max(loudnessStep, std::abs(momentary[i] - momentary[i - 1]));
            brightnessStep =
                std::max(brightnessStep, std::abs(centroid[i] / centroid[i - 1] - 1.0));
            EXPECT_LT(std::abs(momentary[i] - momentary[i - 1]), 1.0);
            EXPECT_LT(std::abs(centroid[i] / centroid[i - 1] - 1.0), 0.1);
        }
        RecordProperty(timbre + "_loudness_step_db", std::to_string(loudnessStep));
        RecordProperty(timbre + "_centroid_step", std::to_string(brightnessStep));
        std::cout << timbre << ": largest step between neighbours " << loudnessStep << " dB, "
                  << 100.0 * brightnessStep << " % of the spectral centroid\n";
    }
}

TEST_F(RecordingSetTest, SynthToneCarriesUpperPartialsAndSineNone) {
    for (const ExpectedFile& file : ExpectedFiles()) {
        SCOPED_TRACE(file.name);
        const auto secondPartialRatio = [&](const std::string& timbre) {
            const tone_measure::Tone tone = tone_measure::ReadTone(SetFolder(timbre) / file.name);
            return tone_measure::WindowedMagnitude(tone.samples, 2 * file.nominal, 44100) /
                   tone_measure::WindowedMagnitude(tone.samples, file.nominal, 44100);
        };
        EXPECT_GT(secondPartialRatio("synth"), 0.1);
        EXPECT_LT(secondPartialRatio("sine"), 0.001);
    }
}

TEST_F(RecordingSetTest, MakingTheSetAgainGivesTheSameBytes) {
    const fs::path again = scratch_ / "piano";
    ASSERT_EQ(RunTool("--timbre piano " + again.string(), scratch_ / "out", scratch_ / "err"), 0)
        << ReadText(scratch_ / "err");
    for (const ExpectedFile& file : ExpectedFiles()) {
        EXPECT_TRUE(ReadBytes(again / file.name) == ReadBytes(SetFolder("piano") / file.name))
            << file.name;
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

TEST(MakeSoundsToolTest, AnswersItsCommandLine) {
    const fs::path folder = MakeTempFolder();
    std::ofstream(folder / "plain-file") << "x";
    const struct {
        std::string arguments;
        int status;
        std::string inOutput;
        std::string inErrors;
    } cases[] = {
        {"", 2, "", "Try 'audelo-make-sounds --help'"},
        {"--timbre", 2, "", "Try 'audelo-make-sounds --help'"},
        {"--timbre oboe " + (folder / "out").string(), 2, "", "oboe"},
        {"--square " + (folder / "out").string(), 2, "", "Try 'audelo-make-sounds --help'"},
        {(folder / "out").string() + " extra", 2, "", "Try 'audelo-make-sounds --help'"},
        {"--list-timbres " + (folder / "out").string(), 2, "", "Try 'audelo-make-sounds --help'"},
        {"--help", 0, "--timbre", ""},
        {"--version", 0, "audelo-make-sounds", ""},
        {"--timbre sine " + (folder / "plain-file" / "sounds").string(), 1, "",
         "audelo-make-sounds:"},
        {"--soundfont", 2, "", "Try 'audelo-make-sounds --help'"},
        {"--soundfont '' " + (folder / "out").string(), 2, "", "--soundfont needs a file name"},
        {"--soundfont " + (folder / "missing.sf2").string() + " " + (folder / "out").string(), 1,
         "", "cannot load the SoundFont " + (folder / "missing.sf2").string()},
        {"--soundfont " + (folder / "plain-file").string() + " " +
             (folder / "out" / "deep").string(),
         1, "", "cannot load the SoundFont"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(RunTool(c.arguments, folder / "out.txt", folder / "err"), c.status);
        EXPECT_NE(ReadText(folder / "out.txt").find(c.inOutput), std::string::npos);
        const std::string errors = ReadText(folder / "err");
        EXPECT_NE(errors.find(c.inErrors), std::string::npos) << errors;
        // One line of the tool's own, nothing of FluidSynth's or its libraries'.
        EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
        if (c.status == 1) {
            EXPECT_EQ(errors.rfind("audelo-make-sounds: ", 0), 0u) << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        }
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
    fs::remove_all(folder);
}

// A write that fails half way (here the file size limit, with its signal ignored so that the
// write returns EFBIG) removes the folders the run created, and says why.
TEST(MakeSoundsToolTest, AFailedWriteLeavesNoFolderItCreatedBehind) {
    const fs::path folder = MakeTempFolder();
    const std::string command = "trap '' XFSZ; ulimit -f 64; " + std::string(AUDELO_MAKE_SOUNDS) +
                                " --timbre sine " + (folder / "new" / "sine").string() + " 2>" +
                                (folder / "err").string();
    const int status = std::system(("sh -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = ReadText(folder / "err");
    EXPECT_NE(errors.find("audelo-make-sounds: could not write all of"), std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(folder / "new"));
    fs::remove_all(folder);
}

} // namespace
