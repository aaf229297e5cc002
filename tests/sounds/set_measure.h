// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How a listener hears a stored note of a recording set, measured independently of how the set
// was made: its pitch through the whole held note, its loudness and its brightness. Samples are
// 16-bit mono at 44100 Hz.
namespace set_measure {

inline constexpr double kSampleRate = 44100.0;
// Every note's key is released 1.2 s into its file; what follows is the release.
inline constexpr double kReleaseSeconds = 1.2;
inline constexpr double kWindowSeconds = 0.3;
inline constexpr double kWindowStepSeconds = 0.1;
inline constexpr double kFirstWindowSeconds = 0.1; // after the onset

// The first sample that reaches 1 % of the note's peak.
std::size_t Onset(const std::vector<std::int16_t>& samples);

// The fundamental in each 300 ms window, every 100 ms from 0.1 s after the onset to the last
// window that ends by the release, in cents from `nominal`.
std::vector<double> WindowCents(const std::vector<std::int16_t>& samples, double nominal);

// ITU-R BS.1770 integrated loudness in LUFS, through libebur128.
double IntegratedLufs(const std::vector<std::int16_t>& samples);

// The loudest momentary (400 ms) loudness in LUFS, taken every 10 ms, through libebur128.
double LoudestMomentaryLufs(const std::vector<std::int16_t>& samples);

// The magnitude-weighted mean frequency in Hz of the held note (onset to release), over the
// spectrum up to 10 kHz that lies within 60 dB of its strongest bin.
double SpectralCentroid(const std::vector<std::int16_t>& samples);

} // namespace set_measure
