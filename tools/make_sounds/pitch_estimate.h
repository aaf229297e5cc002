// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// The pitch of a rendered note through the whole time its key is held, as a listener hears it:
// 300 ms windows every 100 ms from 0.1 s after the onset, each Hann-windowed and zero-padded to
// 2^20 points; the magnitude peak of each window's spectrum near the nominal frequency, refined
// by a parabola through the peak bin and its two neighbours. One estimate over a longer stretch
// would hide a note that beats or wobbles (detuned layers, vibrato).
namespace pitch_estimate {

inline constexpr double kOnsetFraction = 0.01; // of the note's peak
inline constexpr std::size_t kPaddedLength = std::size_t{1} << 20;
inline constexpr double kHeldWindowSeconds = 0.3;
inline constexpr double kHeldStepSeconds = 0.1;
inline constexpr double kHeldFirstSeconds = 0.1;

// The first sample whose magnitude reaches kOnsetFraction of the largest; 0 for silence.
std::size_t Onset(const std::vector<double>& samples);

// How far from nominal the fundamental is searched in the catalogue's octave; an octave up, twice
// as far, so that the search spans the same cents.
inline constexpr double kCatalogueSearchHz = 5.0;

// The estimated fundamental in Hz of every window through the held note that ends by sample
// `release`, searched within `searchHz` of `nominal`; none when the note is too short.
std::vector<double> HeldFundamentals(const std::vector<double>& samples, double sampleRate,
                                     double nominal, std::size_t release, double searchHz);

} // namespace pitch_estimate
