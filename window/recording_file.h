// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_data_store.h"

#include <cstdint>
#include <memory>
#include <string>

class CPcmMemoryStore;
class CWaveReader;

// A recording of a set opened for playing, in the form the set stores it (core's
// RecordingPath): a WAV file read block by block as the engine asks, exactly as the engine's
// reader does; or a FLAC file decoded whole when it opens, then delivered from memory in the
// same PCM form.
class CRecordingFile final : public CWaveDataStore {
public:
    // `path` names the recording as "STEM.wav" (or "STEM.flac"). Throws WaveErrors::FileError
    // naming the file read and the cause: for a WAV file what the engine's reader throws, for a
    // FLAC file one that cannot be decoded a FileError of its own.
    explicit CRecordingFile(const std::string& path);
    ~CRecordingFile();
    CRecordingFile(const CRecordingFile&) = delete;
    CRecordingFile& operator=(const CRecordingFile&) = delete;

    // Afterwards Read delivers nothing and Seek returns false. Safe to call more than once.
    void Close();

    void Read(std::uint8_t* block, std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override;
    // As the engine's reader seeks: from the start a negative offset means the end and a larger
    // one is cut to it; relative moves stay within the samples.
    bool Seek(std::int32_t offset, bool fromStart) override;

private:
    CWaveDataStore& Store();

    // One of them: a WAV file, or a FLAC file decoded.
    std::unique_ptr<CWaveReader> m_wave;
    std::unique_ptr<CPcmMemoryStore> m_decoded;
};
