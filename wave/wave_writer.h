#pragma once

#include "wave/wave_data_store.h"
#include "wave/wave_file.h"

#include <cstdint>
#include <fstream>
#include <string>

// Turns the blocks a recording device delivers into a WAV file: a 44-byte header written at
// creation with the sizes of an empty file, the samples appended as they come, and the sizes
// completed at Close.
class CWaveWriter : public CWaveFile, public CWaveDataStore {
public:
    // Creates or empties the file; throws WaveErrors::FileOperation when it cannot be created.
    CWaveWriter(const std::string& path, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
                std::uint16_t channels);
    ~CWaveWriter() override;

    // Completes the header and closes the file. Safe to call more than once.
    virtual void Close();

    void Write(const std::uint8_t* block, const std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override;
    // Only offset 0 from the start is supported: it starts the file afresh.
    bool Seek(std::int32_t offset, bool fromStart) override;

private:
    bool Create();
    void WriteHeader();

    std::ofstream m_file;
    std::string m_path;
    // Length of the header in front of the samples.
    std::int32_t m_headerSize = 44;
    // Sample bytes written since the file was (re)created.
    std::uint32_t m_dataBytes = 0;
};
