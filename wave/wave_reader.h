// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_data_store.h"
#include "wave/wave_file.h"

#include <cstdint>
#include <string>

// Opens a WAV file, checks its header and then delivers its sample bytes, block by block, to a
// wave device. The fmt and data chunks are found by following the chunks' sizes; a file whose
// sizes lead nowhere is still read as it always was: fmt at offset 12 and the first "data" from
// offset 36 on. A data size of all ones (a file written to a pipe) means the samples run to the
// end of the file. Strict about the encoding: only integer PCM is accepted, since anything else
// played as PCM is noise.
class CWaveReader : public CWaveFile, public CWaveDataStore {
public:
    // Throws one of WaveErrors' Riff/Wave/Fmt/DataDoesntMatch when the header is not acceptable,
    // and NotIntegerPcm for any other encoding; a file that cannot be opened (or is not a regular
    // file) counts as RiffDoesntMatch. Each names the path and the cause. Never blocks: the file
    // is opened without waiting, and it is the opened file that is checked, not the name before
    // it.
    explicit CWaveReader(const std::string& path);
    ~CWaveReader() override;

    // Afterwards Read delivers nothing and Seek returns false. Safe to call more than once.
    virtual void Close();

    void Read(std::uint8_t* block, std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override;
    // From the start, a negative offset means the end of the data and a larger one is cut to it;
    // relative moves never go before the first sample byte nor past the last.
    bool Seek(std::int32_t offset, bool fromStart) override;

private:
    std::string OpenRegularFile();
    // Reads up to `length` bytes at the current position; fewer only at the end of the file.
    std::size_t ReadFully(void* to, std::size_t length);
    bool WalkChunks();
    void FindChunksTheLenientWay();
    bool ScanForDataHeader();
    void TakeDataToTheEnd();
    void CheckEncoding() const;
    void MoveTo(std::uint32_t delivered);

    // The open file's descriptor, or -1.
    int m_file = -1;
    std::string m_path;
    // File offset of the fmt chunk's header.
    std::int64_t m_fmtStart = 0;
    // File offset of the first sample byte, just past the data chunk header.
    std::int64_t m_dataStart = 0;
    // Sample bytes not yet delivered.
    std::uint32_t m_bytesLeft = 0;
};
