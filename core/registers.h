// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The octaves a recording set may hold and the draw of each question's set and octave.
//
// A set's own folder holds the catalogue's octave (octave 4: Do at 261.6 Hz is C4). Octave N
// (2, 3, 5 or 6) is the subfolder "octaveN" holding the 72 tones under the same stems, each
// sounding the catalogue's frequency times 2^(N - 4); a set holds it when that subfolder holds
// all 72. Any file may be stored as STEM.wav or STEM.flac.

inline constexpr int kCatalogueOctave = 4;
inline constexpr int kLowestOctave = 2;
inline constexpr int kHighestOctave = 6;

constexpr bool IsOctave(int octave) {
    return octave >= kLowestOctave && octave <= kHighestOctave;
}

// "octave3" for octave 3; empty for the catalogue's octave, which lies in the set's own folder.
std::string OctaveFolderName(int octave);
// The tone's file in that octave, relative to the set's folder: "do1.wav", "octave3/do1.wav".
std::string OctaveFileName(int octave, int toneIndex);
// The octaves `set` holds, rising; the catalogue's is always among them (a folder without it is
// no set, which HoldsEveryRecording tells).
std::vector<int> OctavesHeld(const std::filesystem::path& set);

// The octaves the learner trains in, and the one octave and one set (by folder name) kept out
// of training to see how much of the skill carries over to them.
struct RegisterChoice {
    std::vector<int> octaves{kCatalogueOctave}; // rising, each once, never empty
    std::optional<int> heldOutOctave;           // never the catalogue's
    std::string heldOutSet;                     // empty for none

    bool IsDefault() const {
        return octaves == std::vector<int>{kCatalogueOctave} && !heldOutOctave &&
               heldOutSet.empty();
    }
    bool operator==(const RegisterChoice&) const = default;
};

// The settings' text of the chosen octaves, "3 4 5" (a comma would make a list of a value typed
// into the settings by hand); and back: the octaves in it, separated by blanks or commas,
// rising, each once, anything else dropped; the catalogue's alone when none is left.
std::string JoinOctaves(const std::vector<int>& octaves);
std::vector<int> SplitOctaves(std::string_view text);

// A set a question may be played from, and the octaves it holds.
struct SetOctaves {
    std::filesystem::path folder;
    std::vector<int> octaves;
};

struct QuestionRegister {
    std::filesystem::path set;
    int octave = kCatalogueOctave;
};

// Which questions a draw is for: training (the quiz and the course) never draws what is held
// out; "Test yourself" draws it beside the rest.
enum class DrawFor { Training, Assessment };

// The octaves a question played from a set holding `held` is drawn from: the chosen ones it
// holds, without the held-out octave in training, with it for a test. The catalogue's octave
// when that leaves none.
std::vector<int> OctavesToDraw(const std::vector<int>& held, const RegisterChoice& choice,
                               DrawFor purpose);

// One question's set and octave. The set is drawn evenly from `sets` (those being played: the
// mix, or the one set; not empty), leaving out the held-out set in training unless it is the
// only one, and adding `heldOutSet` (when given) for a test; then the octave evenly from
// OctavesToDraw. `draw` gives a position in a pool of the size it is given (FairDraw in use).
QuestionRegister DrawRegister(const std::vector<SetOctaves>& sets,
                              const std::optional<SetOctaves>& heldOutSet,
                              const RegisterChoice& choice, DrawFor purpose,
                              const std::function<int(int)>& draw);

// The octaves the course draws from at level `levelNumber`: the catalogue's alone until its
// twelve tones have been passed in it (level kToneGroupCount), then each level above adds one
// more of the chosen octaves, the nearest to the catalogue's first (the lower one of two as
// near); the held-out octave never.
std::vector<int> CourseOctaves(const RegisterChoice& choice, int levelNumber);
