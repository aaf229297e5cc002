// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CWaveReader;

namespace wavtest {

using Bytes = std::vector<std::uint8_t>;

// A private folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path(std::string_view name) const;

private:
    std::filesystem::path m_dir;
};

Bytes Le16(std::uint16_t value);
Bytes Le32(std::uint32_t value);
Bytes Text(std::string_view text);
Bytes Cat(std::initializer_list<Bytes> parts);

// A chunk: identifier, the size field (the payload's length unless given) and the payload.
Bytes Chunk(std::string_view id, const Bytes& payload);
Bytes ChunkWithSize(std::string_view id, std::uint32_t size, const Bytes& payload);
// A PCM fmt chunk; `extra` bytes after the 16 standard ones make it longer (fmt size 16 + extra).
Bytes Fmt(std::uint16_t channels, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
          std::uint16_t extra = 0, std::uint16_t formatTag = 1);
// A fmt chunk of the extensible format (tag 0xFFFE, 40 bytes) whose subformat is the standard
// GUID of `subformatTag` (1 is integer PCM, 3 IEEE float).
Bytes ExtensibleFmt(std::uint16_t channels, std::uint32_t samplesPerSec,
                    std::uint16_t bitsPerSample, std::uint16_t subformatTag);
// "RIFF", its size, the form type and the body.
Bytes Riff(const Bytes& body, std::string_view formType = "WAVE");
// `count` sample bytes in a pattern that shows where a run of them was taken from.
Bytes Samples(std::size_t count);
// The canonical 44-byte header followed by `samples`.
Bytes CanonicalWav(const Bytes& samples, std::uint16_t channels = 1,
                   std::uint32_t samplesPerSec = 8000, std::uint16_t bitsPerSample = 8);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
std::uint32_t Le32At(const Bytes& bytes, std::size_t offset);
std::uint16_t Le16At(const Bytes& bytes, std::size_t offset);

// What making a reader on a file gives: a reader, or which of the header exceptions.
enum class Opening {
    Ok,
    RiffDoesntMatch,
    WaveDoesntMatch,
    FmtDoesntMatch,
    DataDoesntMatch,
    NotIntegerPcm
};
std::string_view ToString(Opening opening);
Opening OpenOutcome(const std::string& path);

// Everything the reader still delivers, in blocks of `capacity` bytes.
Bytes ReadToEnd(CWaveReader& reader, std::uint32_t capacity = 4096);

} // namespace wavtest
