// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_data_store.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Sample bytes held whole in memory (a recording decoded when it opened), delivered to a wave
// device as the engine's reader delivers a WAV file's data chunk.
class CPcmMemoryStore final : public CWaveDataStore {
public:
    // `bytes`: interleaved little-endian integer PCM, 8-bit samples unsigned, wider ones signed.
    CPcmMemoryStore(std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
                    std::uint16_t channels, std::vector<std::uint8_t> bytes);

    // Afterwards Read delivers nothing and Seek returns false. Safe to call more than once.
    void Close();

    void Read(std::uint8_t* block, std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override;
    // As the engine's reader seeks: from the start a negative offset means the end and a larger
    // one is cut to it; relative moves stay within the samples.
    bool Seek(std::int32_t offset, bool fromStart) override;

private:
    std::uint32_t m_samplesPerSec;
    std::uint16_t m_bitsPerSample;
    std::uint16_t m_channels;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_delivered = 0;
    bool m_open = true;
};
