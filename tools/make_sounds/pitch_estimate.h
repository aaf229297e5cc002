// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

// The fundamental of a rendered note as the set is tuned by it: one second of the note, from
// 50 ms after its onset, Hann-windowed and zero-padded to 2^20 points; the magnitude peak of
// that spectrum near the nominal frequency, refined by a parabola through the peak bin and its
// two neighbours. A sampled note's estimate moves by tenths of a hertz with the stretch it is
// taken over (beating unisons, decay), so the stretch is fixed here and the tests take the same.
namespace pitch_estimate {

inline constexpr double kOnsetFraction = 0.01; // of the note's peak
inline constexpr double kSettleSeconds = 0.05;
inline constexpr double kWindowSeconds = 1.0;
inline constexpr std::size_t kPaddedLength = std::size_t{1} << 20;

// The first sample whose magnitude reaches kOnsetFraction of the largest; 0 for silence.
std::size_t Onset(const std::vector<double>& samples);

// The estimated fundamental in Hz, searched within 5 Hz of `nominal`. Throws std::runtime_error
// when the note is shorter than onset, settling time and window together.
double Fundamental(const std::vector<double>& samples, double sampleRate, double nominal);

} // namespace pitch_estimate
