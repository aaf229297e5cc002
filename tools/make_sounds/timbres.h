// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

// The timbres a recording set can be made in: instruments of a General MIDI SoundFont, the
// synthesized piano-like tone and the pure sine, each in the octaves it plays in tune.
namespace timbres {

// The octaves a set can hold, C2 to B6; octave 4 (from Do at 261.63 Hz) is the catalogue's.
inline constexpr int kLowestOctave = 2;
inline constexpr int kHighestOctave = 6;
inline constexpr int kCatalogueOctave = 4;
inline constexpr int kOctaveCount = kHighestOctave - kLowestOctave + 1;
// In Timbre::keys: the instrument does not play that octave in tune.
inline constexpr int kNotPlayed = -1;

enum class Source {
    SoundFont, // a General MIDI program of the SoundFont
    Synth,     // tone_synth's harmonic tone
    Sine,      // tone_synth's sine
};

struct Timbre {
    std::string_view name;   // also the set's folder name when installed
    std::string_view family; // the instrument family the set's family.txt names
    Source source;
    int program = 0; // General MIDI program (0-based) for Source::SoundFont
    // For each octave from kLowestOctave on, the MIDI key every note of that octave is played on,
    // retuned to the note: one sample zone for the whole octave, so that neither loudness nor
    // brightness steps where the preset would change zone inside it. kNotPlayed for an octave
    // the instrument does not play in tune; synthesized timbres play every octave on no key.
    std::array<int, kOctaveCount> keys{};
    int velocity = 0;
    // The raised-cosine fade that starts a sampled note at zero: longer for a struck bar, whose
    // sample starts at full swing.
    int fadeInMs = 2;
};

inline constexpr std::string_view kDefaultTimbre = "piano";

// Every timbre, the default first.
std::span<const Timbre> All();

// The timbre of that name, or nullptr.
const Timbre* Find(std::string_view name);

// The octaves `timbre` plays, rising; the catalogue's is always among them.
std::vector<int> Octaves(const Timbre& timbre);

// The key of `octave` (kNotPlayed when the timbre does not play it).
int KeyOf(const Timbre& timbre, int octave);

} // namespace timbres
