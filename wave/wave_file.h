// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The three header records are read from and written to the file byte for byte, so their memory
// layout must be the file layout: packed and little-endian.
static_assert(std::endian::native == std::endian::little,
              "WAV header records are stored in memory exactly as in the file (little-endian)");

#pragma pack(push, 1)

struct RiffHeader {
    char id[4];
    std::uint32_t size;
    char formType[4];
};

struct FmtChunk {
    char id[4];
    std::uint32_t size;
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t samplesPerSec;
    std::uint32_t avgBytesPerSec;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
};

struct DataHeader {
    char id[4];
    std::uint32_t size;
};

#pragma pack(pop)

static_assert(sizeof(RiffHeader) == 12);
static_assert(sizeof(FmtChunk) == 24);
static_assert(sizeof(DataHeader) == 8);
static_assert(offsetof(FmtChunk, channels) == 10 && offsetof(FmtChunk, bitsPerSample) == 22);

// The part every WAV reader and writer shares: the RIFF header, the fmt chunk and the data chunk
// header of the file, zero-filled until read or set.
class CWaveFile {
public:
    CWaveFile() = default;
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;
    virtual ~CWaveFile() = default;

    // Four ASCII bytes of a chunk identifier, compared byte for byte.
    static bool IdIs(const char (&id)[4], const char (&expected)[5]) {
        return std::memcmp(id, expected, 4) == 0;
    }

protected:
    RiffHeader m_riff{};
    FmtChunk m_fmt{};
    DataHeader m_data{};
};
