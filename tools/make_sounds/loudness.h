// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace loudness {

// The loudness of a note as a listener hears it, in LUFS: the mean of its ITU-R BS.1770
// integrated loudness and its loudest momentary (400 ms, taken every 10 ms) loudness. A set
// matched on it keeps both measures close where one note decays faster than another. Of mono
// samples, full scale 1.0, or 16-bit ones, full scale 32768, as a WAV file's reader sees them.
// Throws std::runtime_error when the measure cannot be made.
double HeardLufs(const std::vector<double>& samples, unsigned long sampleRate);
double HeardLufs(const std::vector<std::int16_t>& samples, unsigned long sampleRate);

} // namespace loudness
