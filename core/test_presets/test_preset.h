// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The presets of "Test yourself": what each plays (sets, octaves, levels, practice items), the
// order rules between its tones and how it scores, read from one text file per preset so that a
// preset is added without code; and the plan of one run, drawn from a seed.
namespace pitchtest {

// Today's short test, which rows of the log from before presets were named are.
inline constexpr std::string_view kShortPresetId = "short";

// One part of a test, scored apart from the others: its tones come from one set.
struct PresetPart {
    std::string name;
    std::string set;              // the recording set's folder name
    std::vector<int> octaves;     // the octaves its tones are spread over, evenly
    std::vector<double> levelsDb; // the levels each tone plays at, evenly; empty for 0 dB
    int subStep = 1;              // 1..6: tone index = group * 6 + subStep - 1
    int scored = 36;              // scored trials of the part
    int practice = 0;             // practice trials played first, never scored
};

// A figure from the literature shown beside the learner's, as a reference line.
struct ReferenceFigure {
    std::string label;
    double accuracy; // share 0..1
};

struct TestPreset {
    std::string id;      // at most 64 bytes: lower-case letters, digits and '-'
    std::string title;   // English; the window translates the shipped ones
    std::string follows; // the protocol it follows, in a few words
    std::vector<PresetPart> parts;
    int leastLeapSemitones = 0;   // successive tones at least this far apart, pitch class
    bool moreThanOctave = false;  // successive tones more than an octave apart in real pitch
    bool noSemitoneSteps = false; // successive tones never a semitone apart, pitch class
    bool noiseBetween = true;
    double semitoneCredit = 0.75; // an answer a semitone off, of a point
    double scale = 0; // the points a part is scored on; 0 for its number of scored trials
    std::vector<ReferenceFigure> references;
};

// The preset a file's text describes, or nothing with `problem` naming the line and its fault.
std::optional<TestPreset> ParsePreset(std::string_view text, std::string& problem);

// The presets of the folder's *.preset files, `short` first and the rest by id; a file that
// cannot be read adds its name and fault to `problems` and is left out.
std::vector<TestPreset> LoadPresets(const std::filesystem::path& folder,
                                    std::vector<std::string>& problems);

// One trial of a run, in the order played.
struct PlannedTrial {
    int order = 0; // 1 for the first trial played
    int part = 0;  // index into the preset's parts
    bool practice = false;
    int tone = 0; // tone index
    int octave = 4;
    std::string set;
    double levelDb = 0;
};

// The run a seed draws: the same seed, the same plan. Every order rule of the preset holds;
// a plan always comes.
std::vector<PlannedTrial> PlanTest(const TestPreset& preset, std::uint64_t seed);

} // namespace pitchtest
