// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace loudness {

// Integrated loudness of mono samples (full scale 1.0) in LUFS, gated as ITU-R BS.1770 says.
// Throws std::runtime_error when the measure cannot be made.
double IntegratedLufs(const std::vector<double>& samples, unsigned long sampleRate);
// The same of 16-bit samples, full scale 32768, as a WAV file's reader sees them.
double IntegratedLufs(const std::vector<std::int16_t>& samples, unsigned long sampleRate);

} // namespace loudness
