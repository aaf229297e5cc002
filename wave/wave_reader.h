#pragma once

#include "wave/wave_data_store.h"
#include "wave/wave_file.h"

#include <cstdint>
#include <fstream>
#include <string>

// Opens a WAV file, checks its header and then delivers its sample bytes, block by block, to a
// wave device. Lenient: only the four chunk identifiers are checked, the format is taken as it
// stands, and the data chunk is searched for when it is not at its canonical place.
class CWaveReader : public CWaveFile, public CWaveDataStore {
public:
    // Throws one of WaveErrors' Riff/Wave/Fmt/DataDoesntMatch when the header is not acceptable;
    // a file that cannot be opened (or is not a regular file) counts as RiffDoesntMatch.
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
    void FindDataHeader();
    bool ScanForDataHeader();
    void MoveTo(std::uint32_t delivered);

    std::ifstream m_file;
    std::string m_path;
    // File offset of the first sample byte, just past the data chunk header.
    std::int64_t m_dataStart = 0;
    // Sample bytes not yet delivered.
    std::uint32_t m_bytesLeft = 0;
};
