// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_reader.h"

#include "wave/wave_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::int64_t kCanonicalDataOffset = 36;
// The fmt chunk's standard fields after its header: tag, channels, rate, bytes per second,
// block alignment and bits.
constexpr std::uint32_t kPcmFmtBodySize = 16;
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFF;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The extensible format's subformat, a GUID at offset 24 of the fmt chunk's body. The tag-based
// ones are the tag in the first two bytes, two zero bytes, then these twelve.
constexpr std::int64_t kSubformatOffset = 8 + 24;
constexpr std::uint32_t kExtensibleFmtSize = 40;
constexpr unsigned char kSubformatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                              0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

} // namespace

CWaveReader::CWaveReader(const std::string& path) : m_path(path) {
    if (const std::string cause = OpenRegularFile(); !cause.empty()) {
        throw WaveErrors::RiffDoesntMatch(m_path, cause);
    }
    // What a short file lacks of the record stays zero, and fails here.
    const std::size_t got = ReadFully(&m_riff, sizeof m_riff);
    if (!IdIs(m_riff.id, "RIFF")) {
        Close();
        throw WaveErrors::RiffDoesntMatch(m_path,
                                          got == 0 ? "the file is empty" : "not a RIFF file");
    }
    if (!IdIs(m_riff.formType, "WAVE")) {
        Close();
        throw WaveErrors::WaveDoesntMatch(m_path, "not a WAVE file");
    }
    try {
        if (!WalkChunks()) {
            FindChunksTheLenientWay();
        }
        CheckEncoding();
    } catch (...) {
        Close();
        throw;
    }
    if (m_data.size == kStreamingSize) {
        TakeDataToTheEnd();
    }
    m_bytesLeft = m_data.size;
    ::lseek(m_file, m_dataStart, SEEK_SET);
}

CWaveReader::~CWaveReader() {
    Close();
}

void CWaveReader::Close() {
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
}

// Opening never waits (a FIFO would wait for a writer), and the file checked is the one opened:
// only a regular file is kept, since a device could feed the header search for ever. Returns
// why the file was not kept, or nothing.
std::string CWaveReader::OpenRegularFile() {
    const auto failed = [](int error) {
        return "cannot open: " + std::error_code(error, std::generic_category()).message();
    };
    const int file = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) {
        return failed(errno);
    }
    struct stat status {};
    if (::fstat(file, &status) != 0) {
        const int error = errno;
        ::close(file);
        return failed(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(file);
        return S_ISDIR(status.st_mode) ? "a folder, not a file" : "not a regular file";
    }
    const int flags = ::fcntl(file, F_GETFL);
    if (flags < 0 || ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(file);
        return failed(error);
    }
    m_file = file;
    return {};
}

std::size_t CWaveReader::ReadFully(void* to, std::size_t length) {
    if (m_file < 0) {
        return 0;
    }
    auto* bytes = static_cast<char*>(to);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t count = ::read(m_file, bytes + got, length - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    return got;
}

// Follows the chunks from the first one by their sizes, each padded to an even length, to the
// "fmt " chunk and then the "data" chunk, wherever they stand. False when the sizes lead
// nowhere: a chunk before the data reaching past the end of the file, a fmt chunk too short to
// hold the format, or no data chunk after the fmt chunk.
bool CWaveReader::WalkChunks() {
    struct stat status {};
    if (m_file < 0 || ::fstat(m_file, &status) != 0) {
        return false;
    }
    const std::int64_t fileSize = status.st_size;
    bool fmtFound = false;
    std::int64_t at = sizeof(RiffHeader);
    while (at + static_cast<std::int64_t>(sizeof(DataHeader)) <= fileSize) {
        DataHeader chunk{};
        if (::pread(m_file, &chunk, sizeof chunk, at) != static_cast<ssize_t>(sizeof chunk)) {
            return false;
        }
        const std::int64_t bodyStart = at + static_cast<std::int64_t>(sizeof chunk);
        if (IdIs(chunk.id, "data")) {
            if (!fmtFound) {
                return false;
            }
            m_data = chunk;
            m_dataStart = bodyStart;
            return true;
        }
        const std::int64_t next = bodyStart + chunk.size + (chunk.size & 1U);
        if (bodyStart + chunk.size > fileSize) {
            return false;
        }
        if (IdIs(chunk.id, "fmt ") && !fmtFound) {
            if (chunk.size < kPcmFmtBodySize ||
                ::pread(m_file, &m_fmt, sizeof m_fmt, at) != static_cast<ssize_t>(sizeof m_fmt)) {
                return false;
            }
            m_fmtStart = at;
            fmtFound = true;
        }
        at = next;
    }
    return false;
}

// The way files with broken chunk sizes have always been read: the fmt chunk at offset 12,
// then the data chunk at offset 36 or, failing that, the first "data" after it.
void CWaveReader::FindChunksTheLenientWay() {
    m_fmtStart = sizeof(RiffHeader);
    m_fmt = FmtChunk{};
    m_data = DataHeader{};
    // Whatever the file holds of the 24 bytes; what it lacks stays zero.
    if (::pread(m_file, &m_fmt, sizeof m_fmt, m_fmtStart) < 4 || !IdIs(m_fmt.id, "fmt ")) {
        throw WaveErrors::FmtDoesntMatch(m_path, "no fmt chunk");
    }
    if (::pread(m_file, &m_data, sizeof m_data, kCanonicalDataOffset) ==
            static_cast<ssize_t>(sizeof m_data) &&
        IdIs(m_data.id, "data")) {
        m_dataStart = kCanonicalDataOffset + static_cast<std::int64_t>(sizeof m_data);
        return;
    }
    if (!ScanForDataHeader()) {
        throw WaveErrors::DataDoesntMatch(m_path, "no data chunk");
    }
}

// A data size of all ones is what a writer that cannot go back to its header (a pipe) leaves:
// the samples run to the end of the file.
void CWaveReader::TakeDataToTheEnd() {
    struct stat status {};
    if (::fstat(m_file, &status) != 0) {
        return;
    }
    const std::int64_t rest = std::max<std::int64_t>(status.st_size - m_dataStart, 0);
    m_data.size = static_cast<std::uint32_t>(std::min<std::int64_t>(rest, kStreamingSize));
}

// Takes the first "data" at or after offset 36 that has four more bytes behind it, wherever it
// stands: chunk sizes are not followed. Reads in large pieces, keeping the last 7 bytes of each so
// that a header split between two pieces is still seen.
bool CWaveReader::ScanForDataHeader() {
    constexpr std::size_t kPiece = 64 * 1024;
    constexpr std::size_t kKeep = sizeof(DataHeader) - 1;
    std::vector<char> buffer(kKeep + kPiece);
    std::size_t held = 0;
    std::int64_t heldStart = kCanonicalDataOffset;

    if (m_file < 0 || ::lseek(m_file, kCanonicalDataOffset, SEEK_SET) < 0) {
        return false;
    }
    for (;;) {
        const std::size_t got = ReadFully(buffer.data() + held, kPiece);
        if (got == 0) {
            break;
        }
        held += got;
        const std::string_view text(buffer.data(), held);
        // A "data" too near the end to have its size behind it is among the bytes kept.
        if (const auto at = text.find("data"); at != std::string_view::npos && at + kKeep < held) {
            std::memcpy(&m_data, buffer.data() + at, sizeof m_data);
            m_dataStart = heldStart + static_cast<std::int64_t>(at + sizeof m_data);
            return true;
        }
        const std::size_t keep = std::min(held, kKeep);
        std::memmove(buffer.data(), buffer.data() + held - keep, keep);
        heldStart += static_cast<std::int64_t>(held - keep);
        held = keep;
    }
    return false;
}

// Only integer PCM may reach a device, which plays every byte as PCM: the plain PCM tag, or the
// extensible format with the PCM subformat.
void CWaveReader::CheckEncoding() const {
    std::uint16_t tag = m_fmt.formatTag;
    const bool extensible = tag == kFormatExtensible;
    bool unknownSubformat = false;
    if (extensible) {
        unsigned char subformat[16] = {};
        const bool present =
            m_fmt.size >= kExtensibleFmtSize &&
            ::pread(m_file, subformat, sizeof subformat, m_fmtStart + kSubformatOffset) ==
                static_cast<ssize_t>(sizeof subformat);
        if (present && std::memcmp(subformat + 4, kSubformatTail, sizeof kSubformatTail) == 0 &&
            subformat[2] == 0 && subformat[3] == 0) {
            tag = static_cast<std::uint16_t>(subformat[0] | subformat[1] << 8);
        } else {
            unknownSubformat = true;
        }
    }
    if (tag == kFormatPcm && !unknownSubformat) {
        return;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(tag));
    const std::string what = !extensible        ? std::string("format tag ") + hex
                             : unknownSubformat ? std::string("extensible, unknown subformat")
                                                : std::string("extensible, subformat ") + hex;
    WaveErrors::NotIntegerPcm error(m_path, "not integer PCM (" + what + ")");
    error.formatTag = tag;
    error.extensible = extensible;
    error.unknownSubformat = unknownSubformat;
    throw error;
}

void CWaveReader::Read(std::uint8_t* block, std::uint32_t& length) {
    if (m_file < 0 || m_bytesLeft == 0) {
        length = 0;
        return;
    }
    length = static_cast<std::uint32_t>(ReadFully(block, std::min(length, m_bytesLeft)));
    m_bytesLeft -= length;
}

void CWaveReader::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                            std::uint16_t& channels) {
    samplesPerSec = m_fmt.samplesPerSec;
    bitsPerSample = m_fmt.bitsPerSample;
    channels = m_fmt.channels;
}

bool CWaveReader::Seek(std::int32_t offset, bool fromStart) {
    if (m_file < 0) {
        return false;
    }
    const std::int64_t dataSize = m_data.size;
    const std::int64_t delivered = dataSize - m_bytesLeft;
    std::int64_t target = 0;
    if (fromStart) {
        target = offset < 0 ? dataSize : std::min<std::int64_t>(offset, dataSize);
    } else {
        target = std::clamp<std::int64_t>(delivered + offset, 0, dataSize);
    }
    MoveTo(static_cast<std::uint32_t>(target));
    return true;
}

// Positions the file `delivered` bytes into the data; a reader whose file ended early delivers
// again what is there after it is moved back.
void CWaveReader::MoveTo(std::uint32_t delivered) {
    ::lseek(m_file, m_dataStart + delivered, SEEK_SET);
    m_bytesLeft = m_data.size - delivered;
}
