// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Scaling PCM samples in place by a gain, for playing a sound quieter than it is stored.
namespace sample_gain {

// The factor of a gain in decibels: 10^(decibels / 20).
double Factor(double decibels);

// Multiplies each whole sample of `bytes` (integer PCM of `bitsPerSample`: 8-bit unsigned,
// 16, 24 or 32-bit signed little-endian) by `factor`, rounded to the nearest integer (halves away
// from zero) and held within the format's range. A factor of 1 leaves the bytes untouched; a
// trailing partial sample, and samples of any other width, are left as they are.
void Apply(std::uint8_t* bytes, std::uint32_t length, std::uint16_t bitsPerSample, double factor);

} // namespace sample_gain
