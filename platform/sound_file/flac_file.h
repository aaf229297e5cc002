// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A FLAC file decoded whole into the form a WAV file's data chunk holds: interleaved
// little-endian integer PCM, 8-bit samples unsigned, wider ones signed.
namespace flac_file {

struct Decoded {
    std::uint32_t samplesPerSec = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t channels = 0;
    std::vector<std::uint8_t> bytes;
};

// Why a file could not be decoded, in plain words starting lower-case, with the file's path.
class Error : public std::runtime_error {
public:
    Error(const std::string& file, const std::string& cause)
        : std::runtime_error(file + ": " + cause), m_file(file), m_cause(cause) {}

    const std::string& File() const { return m_file; }
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_file;
    std::string m_cause;
};

// Throws Error when the file cannot be opened, is not FLAC, holds samples of another width than
// 8, 16 or 24 bits, or is damaged anywhere in its samples.
Decoded Decode(const std::string& path);

} // namespace flac_file
