// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wave/wav_fixture.h"

#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace wavtest {

// WAV files are assembled here as byte vectors, written into a temporary folder and then opened or
// drained through CWaveReader. The small builders nest: numbers and text are joined by Cat,
// wrapped by Chunk and finally by Riff, with each wrapper computing its size from the bytes it
// receives. ChunkWithSize is the way to store a size that disagrees with the payload. A TempDir
// must outlive the use of its paths, since its destructor deletes the folder.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audelo-wave-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be writable and holds the
    // real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_dir = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::filesystem::remove_all(m_dir, ignored);
}

// An empty name gives the folder itself with a trailing separator; an absolute name would replace
// the folder altogether.
std::string TempDir::Path(std::string_view name) const {
    return (m_dir / name).string();
}

// Shifts put the low byte first whatever the host's byte order: 0xFFFE becomes FE FF.
Bytes Le16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes Le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Zero bytes survive only if the view includes them, so literals with embedded zeros need the sv
// suffix.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// No pad byte is added after an odd payload; a caller that wants one appends it.
Bytes ChunkWithSize(std::string_view id, std::uint32_t size, const Bytes& payload) {
    return Cat({Text(id), Le32(size), payload});
}

Bytes Chunk(std::string_view id, const Bytes& payload) {
    return ChunkWithSize(id, static_cast<std::uint32_t>(payload.size()), payload);
}

Bytes Fmt(std::uint16_t channels, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
          std::uint16_t extra, std::uint16_t formatTag) {
    // Whole bytes per sample times channels: 16 bits and 2 channels give 4, while 12 bits and 6
    // channels give 6 because 12 / 8 rounds down to 1.
    const auto blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8 * channels);
    return Chunk("fmt ", Cat({Le16(formatTag), Le16(channels), Le32(samplesPerSec),
                              Le32(blockAlign * samplesPerSec), Le16(blockAlign),
                              Le16(bitsPerSample), Bytes(extra, 0)}));
}

Bytes ExtensibleFmt(std::uint16_t channels, std::uint32_t samplesPerSec,
                    std::uint16_t bitsPerSample, std::uint16_t subformatTag) {
    const auto blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8 * channels);
    // The 22 counts the bytes after it: 2 for the valid bits, 4 for the channel mask and 16 for
    // the GUID, whose first two bytes are the subformat tag.
    return Chunk("fmt ",
                 Cat({Le16(0xFFFE), Le16(channels), Le32(samplesPerSec),
                      Le32(blockAlign * samplesPerSec), Le16(blockAlign), Le16(bitsPerSample),
                      Le16(22), Le16(bitsPerSample), Le32(0), Le16(subformatTag),
                      Bytes{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38,
                            0x9B, 0x71}}));
}

// The size covers the form type and the body but not the 8 bytes before them: 700 canonical
// samples give 736 in a file of 744 bytes.
Bytes Riff(const Bytes& body, std::string_view formType) {
    return Cat(
        {Text("RIFF"), Le32(static_cast<std::uint32_t>(body.size() + 4)), Text(formType), body});
}

Bytes Samples(std::size_t count) {
    Bytes samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 251 is prime, so runs of up to 251 bytes taken at different places differ.
        samples[i] = static_cast<std::uint8_t>(i % 251);
    }
    return samples;
}

Bytes CanonicalWav(const Bytes& samples, std::uint16_t channels, std::uint32_t samplesPerSec,
                   std::uint16_t bitsPerSample) {
    return Riff(Cat({Fmt(channels, samplesPerSec, bitsPerSample), Chunk("data", samples)}));
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this check covers it.
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened gives an empty vector, not an exception.
Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint32_t Le32At(const Bytes& bytes, std::size_t offset) {
    // The top byte is widened before its shift, since 0x80 or more would reach the sign bit of an
    // int. Offsets past the end throw from at().
    return static_cast<std::uint32_t>(bytes.at(offset) | bytes.at(offset + 1) << 8 |
                                      bytes.at(offset + 2) << 16 |
                                      static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

std::uint16_t Le16At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::string_view ToString(Opening opening) {
    switch (opening) {
    case Opening::Ok:
        return "a reader";
    case Opening::RiffDoesntMatch:
        return "RiffDoesntMatch";
    case Opening::WaveDoesntMatch:
        return "WaveDoesntMatch";
    case Opening::FmtDoesntMatch:
        return "FmtDoesntMatch";
    case Opening::DataDoesntMatch:
        return "DataDoesntMatch";
    case Opening::NotIntegerPcm:
        return "NotIntegerPcm";
    }
    return "?";
}

// The reader is gone again on return, so a caller can open the file anew. Exceptions of other
// types pass through and fail the test.
Opening OpenOutcome(const std::string& path) {
    try {
        CWaveReader reader(path);
        return Opening::Ok;
    } catch (const WaveErrors::RiffDoesntMatch&) {
        return Opening::RiffDoesntMatch;
    } catch (const WaveErrors::WaveDoesntMatch&) {
        return Opening::WaveDoesntMatch;
    } catch (const WaveErrors::FmtDoesntMatch&) {
        return Opening::FmtDoesntMatch;
    } catch (const WaveErrors::DataDoesntMatch&) {
        return Opening::DataDoesntMatch;
    } catch (const WaveErrors::NotIntegerPcm&) {
        return Opening::NotIntegerPcm;
    }
}

Bytes ReadToEnd(CWaveReader& reader, std::uint32_t capacity) {
    Bytes all;
    Bytes block(capacity);
    for (;;) {
        // Read takes the capacity in this variable and leaves the delivered count in it, so it is
        // reset each round. With 700 bytes and a capacity of 300 the counts are 300, 300, 100 and
        // 0.
        std::uint32_t length = capacity;
        reader.Read(block.data(), length);
        if (length == 0) {
            return all;
        }
        all.insert(all.end(), block.begin(), block.begin() + length);
    }
}

} // namespace wavtest
