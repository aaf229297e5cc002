// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Measuring tones for tests, independently of how they were made: a Hann-windowed DTFT whose
// magnitude peak is searched on a fine grid and then refined by golden-section search.
namespace tone_measure {

struct Tone {
    std::uint32_t samplesPerSec = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t channels = 0;
    std::vector<std::int16_t> samples; // 16-bit samples as stored
};

// Reads a recording as the trainer opens it ("STEM.wav", or "STEM.flac" where that is all there
// is); the samples are taken as 16-bit little-endian. Throws what the reader throws for a bad
// file.
Tone ReadTone(const std::string& path);

// Magnitude of the Hann-windowed DTFT of `samples` (taken from `first`, `count` long) at
// `frequency` Hz, relative to a full-scale sine of that length.
double WindowedMagnitude(const std::vector<std::int16_t>& samples, double frequency,
                         double samplesPerSec, std::size_t first = 0, std::size_t count = 0);

// The frequency of the strongest spectral peak within `low`..`high` Hz, to about 1e-4 Hz for a
// clean tone of a second or more. A peak at the edge of the range means none was found inside.
double PeakFrequency(const std::vector<std::int16_t>& samples, double samplesPerSec, double low,
                     double high, std::size_t first = 0, std::size_t count = 0);

} // namespace tone_measure
