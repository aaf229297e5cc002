// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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
    std::string stem; // within the set, without the extension: "do1", "octave5/do1"
    double nominal;   // Hz
};

constexpr int kCatalogueOctave = 4;

// The names and frequencies the trainer expects in one octave of a set, derived here from the
// naming rules and the program's tuning rather than taken from the tool: in the catalogue's
// octave the 72 tones and the interval files at the top level; in any other the 72 tones an
// octave apart for each octave away, in the subfolder "octaveN".
std::vector<ExpectedFile> ExpectedFiles(int octave = kCatalogueOctave) {
    const char* const stems[] = {"do",  "do#", "re",   "re#", "mi",  "fa",
                                 "fa#", "sol", "sol#", "la",  "la#", "si"};
    const std::string folder =
        octave == kCatalogueOctave ? "" : "octave" + std::to_string(octave) + "/";
    const double factor = std::pow(2.0, octave - kCatalogueOctave);
    std::vector<ExpectedFile> files;
    for (int group = 0; group < 12; ++group) {
        const double low = 261.63 * std::pow(2.0, group / 12.0);
        const double high = 261.63 * std::pow(2.0, (group + 1) / 12.0);
        for (int subStep = 1; subStep <= 6; ++subStep) {
            files.push_back({folder + stems[group] + std::to_string(subStep),
                             factor * (low + (subStep - 1) * (high - low) / 6.0)});
        }
    }
    if (octave != kCatalogueOctave) {
        return files;
    }
    // An interval file sounds at the frequency in its name, "_" standing for the decimal point.
    for (std::string stem : {"415_30", "419_30", "423_30", "427_30", "431_30", "435_30", "440",
                             "444", "448", "452", "456", "460", "466_16"}) {
        const std::string name = stem;
        std::replace(stem.begin(), stem.end(), '_', '.');
        files.push_back({name, std::stod(stem)});
    }
    return files;
}

// The tone as the trainer reads it: "STEM.wav", or "STEM.flac" where that is all there is.
tone_measure::Tone Read(const fs::path& set, const ExpectedFile& file) {
    return tone_measure::ReadTone((set / (file.stem + ".wav")).string());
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

// Measures of every file of one octave of a set, in catalogue order (the 72 by rising frequency,
// then in the catalogue's octave the interval files): for each file, each measure's value, the
// file read once for all of them.
template <typename... Measure>
std::array<std::vector<double>, sizeof...(Measure)> MeasureOctave(const fs::path& set, int octave,
                                                                  Measure... measures) {
    std::array<std::vector<double>, sizeof...(Measure)> values;
    for (const ExpectedFile& file : ExpectedFiles(octave)) {
        const std::vector<std::int16_t> samples = Read(set, file).samples;
        std::size_t index = 0;
        (values[index++].push_back(measures(samples)), ...);
    }
    return values;
}

double Spread(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return *high - *low;
}

fs::path SetFolder(const std::string& timbre) {
    return fs::path(AUDELO_SOUND_DIR) / timbre;
}

// The octaves a set holds: the catalogue's and every "octaveN" folder in it.
std::vector<int> Octaves(const std::string& timbre) {
    std::vector<int> octaves{kCatalogueOctave};
    for (int octave = 2; octave <= 6; ++octave) {
        if (fs::is_directory(SetFolder(timbre) / ("octave" + std::to_string(octave)))) {
            octaves.push_back(octave);
        }
    }
    return octaves;
}

// Every file of every octave of the set, with its octave, for the checks made on each file.
struct OctaveFile {
    int octave;
    ExpectedFile file;
};

std::vector<OctaveFile> EveryFile(const std::string& timbre) {
    std::vector<OctaveFile> files;
    for (const int octave : Octaves(timbre)) {
        for (const ExpectedFile& file : ExpectedFiles(octave)) {
            files.push_back({octave, file});
        }
    }
    return files;
}

// The timbres the build made sets of into <build>/sounds, one test of each check for each, so
// that the sets are checked side by side.
std::vector<std::string> BuiltTimbres() {
    std::istringstream names(AUDELO_TIMBRE_NAMES);
    return {std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()};
}

// The sets as a whole, and the tool that makes them.
class RecordingSetsTest : public ::testing::Test {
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

    static inline fs::path scratch_;
    static inline std::vector<std::string> timbres_;
};

// One set, named by the test's parameter.
class RecordingSetTest : public ::testing::TestWithParam<std::string> {};

TEST_F(RecordingSetsTest, PianoIsTheFirstOfNineTimbresFromEightFamiliesAVoiceAmongThem) {
    ASSERT_FALSE(timbres_.empty());
    // The build makes, and these tests check, a set of every timbre the tool knows.
    EXPECT_EQ(timbres_, BuiltTimbres());
    EXPECT_EQ(timbres_.front(), "piano");
    const std::set<std::string> known{
        "keyboard", "plucked string", "bowed string", "woodwind", "brass",
        "mallet",   "organ",          "voice",        "synth",    "sine"};
    std::set<std::string> families;
    for (const std::string& timbre : timbres_) {
        const std::string text = ReadText(SetFolder(timbre) / "family.txt");
        ASSERT_FALSE(text.empty()) << timbre;
        EXPECT_EQ(text.back(), '\n') << timbre;
        const std::string family = text.substr(0, text.find('\n'));
        EXPECT_TRUE(known.contains(family)) << timbre << ": " << family;
        families.insert(family);
    }
    EXPECT_GE(timbres_.size(), 8u);
    EXPECT_GE(families.size(), 6u);
    EXPECT_TRUE(families.contains("voice"));
    for (const char* name : {"harp", "clarinet", "guitar", "voice", "synth", "sine"}) {
        EXPECT_NE(std::find(timbres_.begin(), timbres_.end(), name), timbres_.end()) << name;
    }
}

// The catalogue's octave at the top level, each further octave in its folder with all its 72
// files, FLAC files only and nothing else: a folder with fewer files would be no octave.
TEST_P(RecordingSetTest, HoldsExactlyTheFilesTheTrainerPlaysAsMonoSixteenBitFlac) {
    const std::string& timbre = GetParam();
    const fs::path set = SetFolder(timbre);
    ASSERT_TRUE(fs::is_directory(set)) << set;
    std::set<std::string> expected{"family.txt"};
    std::set<std::string> present;
    for (const int octave : Octaves(timbre)) {
        for (const ExpectedFile& file : ExpectedFiles(octave)) {
            expected.insert(file.stem + ".flac");
        }
        if (octave != kCatalogueOctave) {
            expected.insert("octave" + std::to_string(octave));
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(set)) {
        present.insert(fs::relative(entry.path(), set).string());
    }
    EXPECT_EQ(present, expected) << set;
    EXPECT_EQ(expected.size() - 1, 85u + 73u * (Octaves(timbre).size() - 1)) << set;
    for (const auto& [octave, file] : EveryFile(timbre)) {
        SCOPED_TRACE(set / file.stem);
        const tone_measure::Tone tone = Read(set, file);
        EXPECT_EQ(tone.samplesPerSec, 44100u);
        EXPECT_EQ(tone.bitsPerSample, 16u);
        EXPECT_EQ(tone.channels, 1u);
        const double seconds = static_cast<double>(tone.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 1.4);
        EXPECT_LE(seconds, 1.6);
    }
}

// A user training absolute pitch learns whatever the files sound like. A synthesized tone holds
// one exact frequency, so its one-second estimate must hit it. A sampled note's estimate over
// its first second moves by tenths of a hertz with the stretch it is taken over (beating,
// decay); the sets are tuned by the windows through the whole held note (below), within which
// its one-second estimate must also lie.
TEST_P(RecordingSetTest,
       OneSecondFundamentalsAreOnNominalExactForSynthesizedTonesWithinTwoCentsForSampled) {
    const std::string& timbre = GetParam();
    const bool synthesized = timbre == "synth" || timbre == "sine";
    double worst = 0.0;
    for (const auto& [octave, file] : EveryFile(timbre)) {
        SCOPED_TRACE(SetFolder(timbre) / file.stem);
        const tone_measure::Tone tone = Read(SetFolder(timbre), file);
        const double error = Fundamental(tone.samples, file.nominal) - file.nominal;
        const double twoCents = file.nominal * (std::exp2(2.0 / 1200.0) - 1.0);
        EXPECT_LE(std::abs(error), synthesized ? 0.05 : twoCents);
        worst = std::max(worst, 1200.0 * std::abs(std::log2(1.0 + error / file.nominal)));
    }
    RecordProperty(timbre + "_worst_one_second_cents", std::to_string(worst));
    std::cout << timbre << ": worst fundamental error over the first second " << worst
              << " cents\n";
}

// A listener hears the pitch of the whole note, not of its first second: every 300 ms window
// through the held note must lie within 2 cents of the file's frequency, a ninth of a sub-step.
TEST_P(RecordingSetTest, EveryWindowOfEveryFileHoldsWithinTwoCentsOfItsFrequency) {
    const std::string& timbre = GetParam();
    double worst = 0.0;
    for (const auto& [octave, file] : EveryFile(timbre)) {
        SCOPED_TRACE(SetFolder(timbre) / file.stem);
        const tone_measure::Tone tone = Read(SetFolder(timbre), file);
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

TEST_P(RecordingSetTest, TonesStartAndEndInSilenceWithoutAClickAndNeverClip) {
    const std::string& timbre = GetParam();
    const std::size_t fiveMs = 44100 / 200;
    for (const auto& [octave, file] : EveryFile(timbre)) {
        SCOPED_TRACE(SetFolder(timbre) / file.stem);
        const std::vector<std::int16_t> s = Read(SetFolder(timbre), file).samples;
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

// Loudness must give no cue to the pitch: neither the loudness of the whole note nor that of its
// loudest 400 ms, which is what a listener hears of a short note. Each octave is one loudness.
TEST_P(RecordingSetTest, EveryFileOfAnOctaveIsWithinOneDecibelOfTheOthersInLoudness) {
    const std::string& timbre = GetParam();
    for (const int octave : Octaves(timbre)) {
        const std::string name = timbre + "_octave" + std::to_string(octave);
        const auto [integrated, momentary] =
            MeasureOctave(SetFolder(timbre), octave, set_measure::IntegratedLufs,
                          set_measure::LoudestMomentaryLufs);
        EXPECT_LE(Spread(integrated), 1.0) << name << " integrated";
        EXPECT_LE(Spread(momentary), 1.0) << name << " loudest 400 ms";
        RecordProperty(name + "_integrated_spread_db", std::to_string(Spread(integrated)));
        RecordProperty(name + "_momentary_spread_db", std::to_string(Spread(momentary)));
        std::cout << name << ": integrated loudness spread " << Spread(integrated)
                  << " dB, loudest 400 ms spread " << Spread(momentary) << " dB\n";
    }
}

// A sampled instrument changes sample zone every few keys; where it does inside the octave, the
// neighbouring files must not step in loudness or brightness, or the step names the note.
TEST_P(RecordingSetTest, NeighbouringTonesStepByLessThanADecibelAndATenthInBrightness) {
    constexpr std::size_t kCatalogue = 72;
    const std::string& timbre = GetParam();
    for (const int octave : Octaves(timbre)) {
        const std::string name = timbre + "_octave" + std::to_string(octave);
        const auto [momentary, centroid] =
            MeasureOctave(SetFolder(timbre), octave, set_measure::LoudestMomentaryLufs,
                          set_measure::SpectralCentroid);
        double loudnessStep = 0.0;
        double brightnessStep = 0.0;
        for (std::size_t i = 1; i < kCatalogue; ++i) {
            SCOPED_TRACE(name + " " + ExpectedFiles(octave)[i].stem);
            loudnessStep = std::max(loudnessStep, std::abs(momentary[i] - momentary[i - 1]));
            brightnessStep =
                std::max(brightnessStep, std::abs(centroid[i] / centroid[i - 1] - 1.0));
            EXPECT_LT(std::abs(momentary[i] - momentary[i - 1]), 1.0);
            EXPECT_LT(std::abs(centroid[i] / centroid[i - 1] - 1.0), 0.1);
        }
        RecordProperty(name + "_loudness_step_db", std::to_string(loudnessStep));
        RecordProperty(name + "_centroid_step", std::to_string(brightnessStep));
        std::cout << name << ": largest step between neighbours " << loudnessStep << " dB, "
                  << 100.0 * brightnessStep << " % of the spectral centroid\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, RecordingSetTest, ::testing::ValuesIn(BuiltTimbres()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The program's own figures for the Do group and the next semitone.
TEST(RecordingSetFiguresTest, FirstGroupOfThePianoSoundsAtTheProgramsOwnFigures) {
    const struct {
        const char* name;
        double hertz;
    } figures[] = {{"do1", 261.63},  {"do2", 264.22},          {"do3", 266.81},
                   {"do4", 269.40},  {"do5", 271.99},          {"do6", 274.58},
                   {"do#1", 277.18}, {"octave2/do1", 65.4075}, {"octave6/do#1", 1108.72}};
    for (const auto& figure : figures) {
        SCOPED_TRACE(figure.name);
        const tone_measure::Tone tone = Read(SetFolder("piano"), {figure.name, figure.hertz});
        EXPECT_NEAR(Fundamental(tone.samples, figure.hertz), figure.hertz, 0.05);
    }
}

TEST(RecordingSetFiguresTest, SynthToneCarriesUpperPartialsAndSineNone) {
    for (const auto& [octave, file] : EveryFile("sine")) {
        SCOPED_TRACE(file.stem);
        const auto secondPartialRatio = [&](const std::string& timbre) {
            const tone_measure::Tone tone = Read(SetFolder(timbre), file);
            return tone_measure::WindowedMagnitude(tone.samples, 2 * file.nominal, 44100) /
                   tone_measure::WindowedMagnitude(tone.samples, file.nominal, 44100);
        };
        EXPECT_GT(secondPartialRatio("synth"), 0.1);
        EXPECT_LT(secondPartialRatio("sine"), 0.001);
    }
}

// The same bytes from the same tool and SoundFont, in every octave. Made into the folder of an
// earlier make that held an octave the piano no longer plays: its recordings go, in both forms,
// and a file of the user's stays.
TEST_F(RecordingSetsTest, MakingThePianoAgainGivesTheSameBytesAndLeavesNoEarlierOctave) {
    const fs::path again = scratch_ / "piano";
    ASSERT_FALSE(fs::exists(SetFolder("piano") / "octave5"));
    fs::create_directories(again / "octave5");
    for (const ExpectedFile& file : ExpectedFiles(5)) {
        std::ofstream(again / (file.stem + ".wav")) << "earlier";
        std::ofstream(again / (file.stem + ".flac")) << "earlier";
    }
    std::ofstream(again / "octave5" / "notes.txt") << "mine";
    std::ofstream(again / "do1.wav") << "earlier";

    ASSERT_EQ(RunTool("--timbre piano --format flac " + again.string(), scratch_ / "out",
                      scratch_ / "err"),
              0)
        << ReadText(scratch_ / "err");
    std::set<std::string> expected{"family.txt", "octave5", "octave5/notes.txt"};
    for (const auto& [octave, file] : EveryFile("piano")) {
        expected.insert(file.stem + ".flac");
        if (octave != kCatalogueOctave) {
            expected.insert("octave" + std::to_string(octave));
        }
        EXPECT_TRUE(ReadBytes(again / (file.stem + ".flac")) ==
                    ReadBytes(SetFolder("piano") / (file.stem + ".flac")))
            << file.stem;
    }
    std::set<std::string> present;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        present.insert(fs::relative(entry.path(), again).string());
    }
    EXPECT_EQ(present, expected);
    EXPECT_EQ(ReadText(again / "family.txt"), "keyboard\n");
}

// The tool's WAV form holds the very samples of its FLAC form.
TEST_F(RecordingSetsTest, MadeAsWavTheSineHoldsTheSamplesOfItsFlacFiles) {
    const fs::path wave = scratch_ / "sine";
    ASSERT_EQ(
        RunTool("--timbre sine " + wave.string(), scratch_ / "sine-out", scratch_ / "sine-err"), 0)
        << ReadText(scratch_ / "sine-err");
    for (const auto& [octave, file] : EveryFile("sine")) {
        ASSERT_TRUE(fs::exists(wave / (file.stem + ".wav"))) << file.stem;
        EXPECT_FALSE(fs::exists(wave / (file.stem + ".flac"))) << file.stem;
        EXPECT_TRUE(Read(wave, file).samples == Read(SetFolder("sine"), file).samples) << file.stem;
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
        {"--format ogg " + (folder / "out").string(), 2, "", "unknown format 'ogg'"},
        {"--format", 2, "", "Try 'audelo-make-sounds --help'"},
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
// write returns EFBIG) removes the folders the run created, and says why, in either form. The
// limit (in KiB) lies below one file's size: a sine's FLAC file is a sixth of its WAV file.
TEST(MakeSoundsToolTest, AFailedWriteLeavesNoFolderItCreatedBehind) {
    const struct {
        const char* format;
        const char* limit;
    } cases[] = {{"wav", "64"}, {"flac", "4"}};
    for (const auto& [format, limit] : cases) {
        SCOPED_TRACE(format);
        const fs::path folder = MakeTempFolder();
        const std::string command = "trap '' XFSZ; ulimit -f " + std::string(limit) + "; " +
                                    std::string(AUDELO_MAKE_SOUNDS) + " --format " + format +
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
}

} // namespace
