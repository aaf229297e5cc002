// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/flac_writing.h"

#include <sndfile.h>

#include <stdexcept>

// Writes interleaved samples to a FLAC file through libsndfile and throws when opening, writing or
// closing fails. Any depth other than 8 or 16 is stored as 24 bits.
void WriteFlac(const std::string& path, const std::vector<int>& samples, int bits, int channels,
               int samplesPerSec) {
    SF_INFO info{};
    info.samplerate = samplesPerSec;
    info.channels = channels;
    info.format = SF_FORMAT_FLAC | (bits == 8    ? SF_FORMAT_PCM_S8
                                    : bits == 16 ? SF_FORMAT_PCM_16
                                                 : SF_FORMAT_PCM_24);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    }
    // libsndfile takes integers at the top of 32 bits.
    std::vector<int> shifted;
    // At 16 bits a sample of 1 becomes 65536. The shift is done unsigned so that negative samples
    // keep their bit pattern.
    for (const int sample : samples) {
        shifted.push_back(static_cast<int>(static_cast<unsigned>(sample) << (32 - bits)));
    }
    const auto count = static_cast<sf_count_t>(shifted.size());
    const bool whole = sf_write_int(file, shifted.data(), count) == count;
    // Closing comes first in the test, so the file is closed even after a short write.
    if (sf_close(file) != 0 || !whole) {
        throw std::runtime_error(path + ": cannot write the FLAC file");
    }
}
