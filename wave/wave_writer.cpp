// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_writer.h"

#include "wave/wave_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kPcmFmtSize = 16;
constexpr off_t kRiffSizeOffset = 4;
constexpr off_t kDataSizeOffset = 40;
// The sizes a stream's header carries, since it cannot go back to complete them: the samples
// run to the end of the file.
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFF;

// Opens without waiting (a FIFO with no reader would block), then writes block as usual.
int OpenForWriting(const std::string& path, int flags) {
    const int file =
        ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags, 0666);
    if (file < 0) {
        return -1;
    }
    const int status = ::fcntl(file, F_GETFL);
    if (status < 0 || ::fcntl(file, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(file);
        return -1;
    }
    return file;
}

bool IsRegular(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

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

    m_file = OpenForWriting(m_path, O_CREAT | O_EXCL);
    m_created = m_file >= 0;
    if (m_file < 0 && errno == EEXIST) {
        m_file = OpenForWriting(m_path, 0);
    }
    if (m_file < 0) {
        const int error = errno;
        throw WaveErrors::FileOperation(
            m_path,
            "cannot open for writing: " + std::error_code(error, std::generic_category()).message(),
            error);
    }
    m_streaming = ::lseek(m_file, 0, SEEK_CUR) < 0 && errno == ESPIPE;
}

CWaveWriter::~CWaveWriter() {
    Close();
}

std::uint32_t CWaveWriter::MaxDataBytes() const {
    const std::uint32_t frame = std::max<std::uint32_t>(m_fmt.blockAlign, 1);
    const std::uint32_t most = UINT32_MAX - static_cast<std::uint32_t>(m_headerSize - 8);
    return most / frame * frame;
}

// Empties the file and writes the header of an empty recording; the samples follow it.
bool CWaveWriter::Begin() {
    m_begun = true;
    m_dataBytes.store(0);
    m_riff.size = m_streaming ? kStreamingSize : static_cast<std::uint32_t>(m_headerSize - 8);
    m_data.size = m_streaming ? kStreamingSize : 0;
    if (IsRegular(m_file) && ::ftruncate(m_file, 0) != 0) {
        Fail(Fault::WriteFailed, errno);
        return false;
    }
    ::lseek(m_file, 0, SEEK_SET);
    unsigned char header[sizeof m_riff + sizeof m_fmt + sizeof m_data];
    std::memcpy(header, &m_riff, sizeof m_riff);
    std::memcpy(header + sizeof m_riff, &m_fmt, sizeof m_fmt);
    std::memcpy(header + sizeof m_riff + sizeof m_fmt, &m_data, sizeof m_data);
    std::size_t written = 0;
    return WriteAll(header, sizeof header, written);
}

// Writes at the file's position; on failure `written` tells how much got there.
bool CWaveWriter::WriteAll(const void* bytes, std::size_t length, std::size_t& written) {
    const auto* from = static_cast<const char*>(bytes);
    written = 0;
    while (written < length) {
        const ssize_t count = ::write(m_file, from + written, length - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            Fail(Fault::WriteFailed, count < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Brings the two sizes of the header up to date with the samples in the file. A stream keeps
// the sizes it began with.
void CWaveWriter::UpdateSizes() {
    if (m_streaming) {
        return;
    }
    const std::uint32_t dataBytes = m_dataBytes.load();
    m_riff.size = static_cast<std::uint32_t>(m_headerSize - 8) + dataBytes;
    m_data.size = dataBytes;
    for (const auto& [field, offset] :
         {std::pair{&m_riff.size, kRiffSizeOffset}, std::pair{&m_data.size, kDataSizeOffset}}) {
        const ssize_t count = ::pwrite(m_file, field, 4, offset);
        if (count == 4) {
            continue;
        }
        // A short write that reports no error is a full device.
        Fail(Fault::WriteFailed, count < 0 ? errno : ENOSPC);
        return;
    }
}

void CWaveWriter::Fail(Fault fault, int error) {
    Fault none = Fault::None;
    if (m_fault.compare_exchange_strong(none, fault)) {
        m_error.store(error);
    }
}

void CWaveWriter::Write(const std::uint8_t* block, const std::uint32_t& length) {
    if (m_file < 0 || length == 0 || m_fault.load() != Fault::None) {
        return;
    }
    if (!m_begun && !Begin()) {
        return;
    }
    const std::uint32_t room = MaxDataBytes() - m_dataBytes.load();
    const std::uint32_t taken = std::min(length, room);
    std::size_t written = 0;
    WriteAll(block, taken, written);
    m_dataBytes.fetch_add(static_cast<std::uint32_t>(written));
    UpdateSizes();
    if (taken < length) {
        Fail(Fault::LimitReached, 0);
    }
}

void CWaveWriter::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                            std::uint16_t& channels) {
    samplesPerSec = m_fmt.samplesPerSec;
    bitsPerSample = m_fmt.bitsPerSample;
    channels = m_fmt.channels;
}

bool CWaveWriter::Seek(std::int32_t offset, bool fromStart) {
    if (!fromStart || offset != 0 || m_file < 0) {
        return false;
    }
    CloseFile();
    m_file = OpenForWriting(m_path, O_CREAT | O_TRUNC);
    if (m_file < 0) {
        return false;
    }
    m_fault.store(Fault::None);
    m_error.store(0);
    return Begin();
}

void CWaveWriter::Close() {
    if (m_file < 0) {
        return;
    }
    // An existing file is emptied only once sound has come; a new file or a stream gets the
    // header of an empty recording.
    if (!m_begun && !m_created && !m_streaming) {
        CloseFile();
        return;
    }
    if (!m_begun) {
        Begin();
    }
    UpdateSizes();
    CloseFile();
}

void CWaveWriter::Abandon() {
    if (m_file < 0) {
        return;
    }
    if (m_begun) {
        Close();
        return;
    }
    CloseFile();
    if (m_created) {
        ::unlink(m_path.c_str());
    }
}

void CWaveWriter::CloseFile() {
    if (::close(m_file) != 0 && errno != EINTR) {
        Fail(Fault::WriteFailed, errno);
    }
    m_file = -1;
}
