#include "wave/wave_reader.h"

#include "wave/wave_errors.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::int64_t kCanonicalDataOffset = 36;

template <typename Record> bool ReadRecord(std::ifstream& file, Record& record) {
    file.read(reinterpret_cast<char*>(&record), sizeof record);
    return file.gcount() == static_cast<std::streamsize>(sizeof record);
}

// Only a regular file is opened: a FIFO would block the open, and a device could feed the header
// search forever.
bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

CWaveReader::CWaveReader(const std::string& path) : m_path(path) {
    if (IsRegularFile(m_path)) {
        m_file.open(m_path, std::ios::in | std::ios::binary);
    }
    // A file that did not open reads nothing, which leaves the zero-filled records failing here.
    ReadRecord(m_file, m_riff);
    if (!IdIs(m_riff.id, "RIFF")) {
        throw WaveErrors::RiffDoesntMatch();
    }
    if (!IdIs(m_riff.formType, "WAVE")) {
        throw WaveErrors::WaveDoesntMatch();
    }
    // Exactly 24 bytes whatever the fmt size says; a longer chunk is passed over by the search.
    ReadRecord(m_file, m_fmt);
    if (!IdIs(m_fmt.id, "fmt ")) {
        throw WaveErrors::FmtDoesntMatch();
    }
    FindDataHeader();
    m_bytesLeft = m_data.size;
}

CWaveReader::~CWaveReader() {
    Close();
}

void CWaveReader::Close() {
    if (m_file.is_open()) {
        m_file.close();
    }
}

void CWaveReader::FindDataHeader() {
    if (ReadRecord(m_file, m_data) && IdIs(m_data.id, "data")) {
        m_dataStart = kCanonicalDataOffset + static_cast<std::int64_t>(sizeof m_data);
        return;
    }
    if (!ScanForDataHeader()) {
        throw WaveErrors::DataDoesntMatch();
    }
    m_file.clear();
    m_file.seekg(m_dataStart);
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

    m_file.clear();
    m_file.seekg(kCanonicalDataOffset);
    while (m_file) {
        m_file.read(buffer.data() + held, kPiece);
        const auto got = static_cast<std::size_t>(m_file.gcount());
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

void CWaveReader::Read(std::uint8_t* block, std::uint32_t& length) {
    if (!m_file.is_open() || m_bytesLeft == 0) {
        length = 0;
        return;
    }
    m_file.read(reinterpret_cast<char*>(block), std::min(length, m_bytesLeft));
    length = static_cast<std::uint32_t>(m_file.gcount());
    m_bytesLeft -= length;
}

void CWaveReader::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                            std::uint16_t& channels) {
    samplesPerSec = m_fmt.samplesPerSec;
    bitsPerSample = m_fmt.bitsPerSample;
    channels = m_fmt.channels;
}

bool CWaveReader::Seek(std::int32_t offset, bool fromStart) {
    if (!m_file.is_open()) {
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

// Positions the stream `delivered` bytes into the data. The stream's error state is cleared so a
// reader whose file ended early delivers again what is there after it is moved back.
void CWaveReader::MoveTo(std::uint32_t delivered) {
    m_file.clear();
    m_file.seekg(m_dataStart + delivered);
    m_bytesLeft = m_data.size - delivered;
}
