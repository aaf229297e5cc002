#pragma once

#include <cstdint>

// The source or sink of sample blocks between a wave device and whatever holds the samples.
// A device asks for the format once, then its filler thread pulls blocks (playback) or pushes
// them (recording). A block is raw little-endian PCM exactly as in a WAV data chunk.
class CWaveDataStore {
public:
    // Takes `length` bytes recorded by an input device. A pure source ignores them.
    virtual void Write(const std::uint8_t* block, const std::uint32_t& length);
    // `length` is the block's capacity on entry and the bytes delivered on return; 0 means
    // nothing is available now. A pure sink delivers nothing. A player that got 0 and has every
    // buffer back asks again only after its next Start or Restart.
    virtual void Read(std::uint8_t* block, std::uint32_t& length);
    virtual void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                           std::uint16_t& channels) = 0;
    virtual bool Seek(std::int32_t offset, bool fromStart) = 0;

protected:
    // Stores are destroyed through their concrete class, never through this interface.
    ~CWaveDataStore() = default;
};
