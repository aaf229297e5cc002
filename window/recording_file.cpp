// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/recording_file.h"

#include "core/recording_files.h"
#include "platform/sound_file/flac_file.h"
#include "wave/pcm_memory_store.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <utility>

// Opens one recording either as a wave reader or as a memory store of decoded samples, chosen by
// the extension of the path that RecordingPath returns, and hands the store calls to whichever was
// made. The constructor sets exactly one of the two pointers or throws, and the other methods rely
// on that without a check of their own.
CRecordingFile::CRecordingFile(const std::string& path) {
    const std::filesystem::path file = RecordingPath(path);
    if (file.extension() != ".flac") {
        m_wave = std::make_unique<CWaveReader>(file.string());
        return;
    }
    try {
        flac_file::Decoded decoded = flac_file::Decode(file.string());
        m_decoded = std::make_unique<CPcmMemoryStore>(decoded.samplesPerSec, decoded.bitsPerSample,
                                                      decoded.channels, std::move(decoded.bytes));
    } catch (const flac_file::Error& error) {
        // Turned into the wave code's error, so a caller catches the same type for both formats.
        throw WaveErrors::FileError(error.File(), error.Cause());
    }
}

// Defined here because unique_ptr needs the complete store classes to delete them, and the header
// only declares them.
CRecordingFile::~CRecordingFile() = default;

CWaveDataStore& CRecordingFile::Store() {
    if (m_wave) {
        return *m_wave;
    }
    return *m_decoded;
}

void CRecordingFile::Close() {
    if (m_wave) {
        m_wave->Close();
    } else {
        m_decoded->Close();
    }
}

void CRecordingFile::Read(std::uint8_t* block, std::uint32_t& length) {
    Store().Read(block, length);
}

void CRecordingFile::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                               std::uint16_t& channels) {
    Store().GetFormat(samplesPerSec, bitsPerSample, channels);
}

bool CRecordingFile::Seek(std::int32_t offset, bool fromStart) {
    return Store().Seek(offset, fromStart);
}
