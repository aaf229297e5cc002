// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// The timbres a recording set can be made in: instruments of a General MIDI SoundFont, the
// synthesized piano-like tone and the pure sine.
namespace timbres {

enum class Source {
    SoundFont, // a General MIDI program of the SoundFont
    Synth,     // tone_synth's harmonic tone
    Sine,      // tone_synth's sine
};

struct Timbre {
    std::string_view name; // also the set's folder name when installed
    Source source;
    int program = 0; // General MIDI program (0-based) for Source::SoundFont
    // The MIDI key every note of a SoundFont set is played on, retuned to the note: one sample
    // zone for the whole set, so that neither loudness nor brightness steps where the preset
    // would change zone inside the octave.
    int key = 0;
    int velocity = 0;
};

inline constexpr std::string_view kDefaultTimbre = "piano";

// Every timbre, the default first.
std::span<const Timbre> All();

// The timbre of that name, or nullptr.
const Timbre* Find(std::string_view name);

} // namespace timbres
