#include "wave/wave_writer.h"

#include "wave/wave_errors.h"

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kPcmFmtSize = 16;

} // namespace

CWaveWriter::CWaveWriter(const std::string& path, std::uint32_t samplesPerSec,
                         std::uint16_t bitsPerSample, std::uint16_t channels)
    : m_path(path) {
    std::memcpy(m_riff.id, "RIFF", 4);
    std::memcpy(m_riff.formType, "WAVE", 4);
    std::memcpy(m_fmt.id, "fmt ", 4);
    m_fmt.size = kPcmFmtSize;
    m_fmt.formatTag = kFormatPcm;
    m_fmt.channels = channels;
    m_fmt.samplesPerSec = samplesPerSec;
    m_fmt.bitsPerSample = bitsPerSample;
    m_fmt.blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8 * channels);
    m_fmt.avgBytesPerSec = m_fmt.blockAlign * samplesPerSec;
    std::memcpy(m_data.id, "data", 4);
    if (!Create()) {
        throw WaveErrors::FileOperation();
    }
}

CWaveWriter::~CWaveWriter() {
    Close();
}

// Creates or empties the file and writes the header of an empty file.
bool CWaveWriter::Create() {
    // Unbuffered, so a write that fails is known at once and no failed flush is left pending
    // in front of the header rewrite at Close; and until Close the file on disk is a valid
    // empty WAV file followed by what has been written.
    m_file.rdbuf()->pubsetbuf(nullptr, 0);
    m_file.open(m_path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_file.is_open()) {
        return false;
    }
    m_dataBytes = 0;
    m_riff.size = static_cast<std::uint32_t>(m_headerSize - 8);
    m_data.size = 0;
    WriteHeader();
    return true;
}

void CWaveWriter::WriteHeader() {
    m_file.write(reinterpret_cast<const char*>(&m_riff), sizeof m_riff);
    m_file.write(reinterpret_cast<const char*>(&m_fmt), sizeof m_fmt);
    m_file.write(reinterpret_cast<const char*>(&m_data), sizeof m_data);
}

void CWaveWriter::Close() {
    if (!m_file.is_open()) {
        return;
    }
    m_riff.size = static_cast<std::uint32_t>(m_headerSize - 8) + m_dataBytes;
    m_data.size = m_dataBytes;
    // A failed write leaves the stream in a failed state, which would swallow the seek and
    // the header; the bytes counted before it still deserve true sizes.
    m_file.clear();
    m_file.seekp(0);
    WriteHeader();
    m_file.close();
}

void CWaveWriter::Write(const std::uint8_t* block, const std::uint32_t& length) {
    if (!m_file.is_open()) {
        return;
    }
    m_file.write(reinterpret_cast<const char*>(block), length);
    // Count only what reached the stream, so the header never claims bytes that are not there.
    if (m_file) {
        m_dataBytes += length;
    }
}

void CWaveWriter::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                            std::uint16_t& channels) {
    samplesPerSec = m_fmt.samplesPerSec;
    bitsPerSample = m_fmt.bitsPerSample;
    channels = m_fmt.channels;
}

bool CWaveWriter::Seek(std::int32_t offset, bool fromStart) {
    if (!fromStart || offset != 0 || !m_file.is_open()) {
        return false;
    }
    m_file.close();
    return Create();
}
