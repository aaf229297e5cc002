// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/recording_file.h"

#include "core/recording_files.h"
#include "platform/sound_file/flac_file.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <algorithm>
#include <cstring>

CRecordingFile::CRecordingFile(const std::string& path) {
    const std::filesystem::path file = RecordingPath(path);
    if (file.extension() != ".flac") {
        m_wave = std::make_unique<CWaveReader>(file.string());
        return;
    }
    try {
        flac_file::Decoded decoded = flac_file::Decode(file.string());
        m_samplesPerSec = decoded.samplesPerSec;
        m_bitsPerSample = decoded.bitsPerSample;
        m_channels = decoded.channels;
        m_bytes = std::move(decoded.bytes);
    } catch (const flac_file::Error& error) {
        throw WaveErrors::FileError(error.File(), error.Cause());
    }
}

CRecordingFile::~CRecordingFile() = default;

void CRecordingFile::Close() {
    if (m_wave) {
        m_wave->Close();
    }
    m_open = false;
}

void CRecordingFile::Read(std::uint8_t* block, std::uint32_t& length) {
    if (m_wave) {
        m_wave->Read(block, length);
        return;
    }
    if (!m_open) {
        length = 0;
        return;
    }
    const std::size_t count = std::min<std::size_t>(length, m_bytes.size() - m_delivered);
    std::memcpy(block, m_bytes.data() + m_delivered, count);
    m_delivered += count;
    length = static_cast<std::uint32_t>(count);
}

void CRecordingFile::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                               std::uint16_t& channels) {
    if (m_wave) {
        m_wave->GetFormat(samplesPerSec, bitsPerSample, channels);
        return;
    }
    samplesPerSec = m_samplesPerSec;
    bitsPerSample = m_bitsPerSample;
    channels = m_channels;
}

bool CRecordingFile::Seek(std::int32_t offset, bool fromStart) {
    if (m_wave) {
        return m_wave->Seek(offset, fromStart);
    }
    if (!m_open) {
        return false;
    }
    const auto size = static_cast<std::int64_t>(m_bytes.size());
    const std::int64_t target =
        fromStart
            ? (offset < 0 ? size : std::min<std::int64_t>(offset, size))
            : std::clamp<std::int64_t>(static_cast<std::int64_t>(m_delivered) + offset, 0, size);
    m_delivered = static_cast<std::size_t>(target);
    return true;
}
