// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_data_store.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

// A source of known bytes: every Read delivers the next bytes, up to the capacity.
class CMemorySource final : public CWaveDataStore {
public:
    CMemorySource(std::vector<std::uint8_t> bytes, std::uint32_t rate, std::uint16_t bits,
                  std::uint16_t channels)
        : m_bytes(std::move(bytes)), m_rate(rate), m_bits(bits), m_channels(channels) {}

    // Once the bytes run out, length comes back as 0 and the call still counts, so a test can see
    // a finished store being asked again. With 280 bytes and blocks of 80, the reads deliver 80,
    // 80, 80, 40, then 0.
    void Read(std::uint8_t* block, std::uint32_t& length) override {
        const auto count =
            std::min<std::size_t>(length, m_bytes.size() - static_cast<std::size_t>(m_position));
        std::copy_n(m_bytes.begin() + m_position, count, block);
        m_position += static_cast<std::int64_t>(count);
        length = static_cast<std::uint32_t>(count);
        m_reads.fetch_add(1);
    }
    void GetFormat(std::uint32_t& rate, std::uint16_t& bits, std::uint16_t& channels) override {
        rate = m_rate;
        bits = m_bits;
        channels = m_channels;
    }
    bool Seek(std::int32_t offset, bool fromStart) override {
        const std::int64_t target = fromStart ? offset : m_position + offset;
        // The end itself is a valid target: the next Read then delivers nothing. A refused seek
        // leaves the position where it was.
        if (target < 0 || target > static_cast<std::int64_t>(m_bytes.size())) {
            return false;
        }
        m_position = target;
        return true;
    }

    int Reads() const { return m_reads.load(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_rate;
    std::uint16_t m_bits;
    std::uint16_t m_channels;
    std::int64_t m_position = 0;
    // Atomic because tests poll Reads() while the player's workers are calling Read.
    std::atomic<int> m_reads{0};
};

// A sink that keeps every block written, in order.
class CMemorySink final : public CWaveDataStore {
public:
    CMemorySink(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels)
        : m_rate(rate), m_bits(bits), m_channels(channels) {}

    void Write(const std::uint8_t* block, const std::uint32_t& length) override {
        m_bytes.insert(m_bytes.end(), block, block + length);
    }
    void GetFormat(std::uint32_t& rate, std::uint16_t& bits, std::uint16_t& channels) override {
        rate = m_rate;
        bits = m_bits;
        channels = m_channels;
    }
    // Only a rewind to the very start is accepted, and it discards everything kept so far. Any
    // other request returns false and leaves the bytes alone.
    bool Seek(std::int32_t offset, bool fromStart) override {
        if (offset != 0 || !fromStart) {
            return false;
        }
        m_bytes.clear();
        return true;
    }

    // Read only while the recorder's workers are parked.
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::uint32_t m_rate;
    std::uint16_t m_bits;
    std::uint16_t m_channels;
    std::vector<std::uint8_t> m_bytes;
};

// Bytes 0, 1, 2, ... wrapping at 251, so that any shift or repeat shows.
inline std::vector<std::uint8_t> CountingBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Two positions hold the same value only when they lie a multiple of 251 apart. Blocks of
        // 80 or 320 bytes therefore start on different values: byte 320 is 69, not 0, so a block
        // played twice or skipped fails the comparison.
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    }
    return bytes;
}
