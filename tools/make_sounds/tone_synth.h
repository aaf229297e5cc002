// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// The tones of the recording set: 16-bit mono samples at 44100 Hz, about 1.5 s long, with a
// smooth attack and a release that ends in silence.
namespace tone_synth {

inline constexpr std::uint32_t kSampleRate = 44100;
inline constexpr std::uint16_t kBitsPerSample = 16;
inline constexpr std::uint16_t kChannels = 1;
inline constexpr std::size_t kToneSamples = kSampleRate * 3 / 2;

enum class Timbre {
    Harmonic, // piano-like: fundamental and decaying upper partials
    Sine,     // the fundamental alone
};

// The samples of one tone whose fundamental is exactly `frequency` Hz.
std::vector<std::int16_t> SynthesiseTone(double frequency, Timbre timbre);

} // namespace tone_synth
