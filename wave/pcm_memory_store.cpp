// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/pcm_memory_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

CPcmMemoryStore::CPcmMemoryStore(std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
                                 std::uint16_t channels, std::vector<std::uint8_t> bytes)
    : m_samplesPerSec(samplesPerSec), m_bitsPerSample(bitsPerSample), m_channels(channels),
      m_bytes(std::move(bytes)) {}

// Only the flag changes; the bytes and the position stay as they are.
void CPcmMemoryStore::Close() {
    m_open = false;
}

void CPcmMemoryStore::Read(std::uint8_t* block, std::uint32_t& length) {
    if (!m_open) {
        length = 0;
        return;
    }
    // With 1000 bytes left, a request for 4096 delivers 1000 and the next one 0. The subtraction
    // cannot wrap, because Read and Seek both keep m_delivered within the size.
    const std::size_t count = std::min<std::size_t>(length, m_bytes.size() - m_delivered);
    std::memcpy(block, m_bytes.data() + m_delivered, count);
    m_delivered += count;
    length = static_cast<std::uint32_t>(count);
}

void CPcmMemoryStore::GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                                std::uint16_t& channels) {
    samplesPerSec = m_samplesPerSec;
    bitsPerSample = m_bitsPerSample;
    channels = m_channels;
}

bool CPcmMemoryStore::Seek(std::int32_t offset, bool fromStart) {
    if (!m_open) {
        return false;
    }
    // Worked out in 64 bits so that position plus offset cannot overflow. With 1000 bytes and the
    // position at 900, a relative +200 ends at 1000 and -1000 at 0; from the start, -1 gives 1000.
    const auto size = static_cast<std::int64_t>(m_bytes.size());
    const std::int64_t target =
        fromStart
            ? (offset < 0 ? size : std::min<std::int64_t>(offset, size))
            : std::clamp<std::int64_t>(static_cast<std::int64_t>(m_delivered) + offset, 0, size);
    m_delivered = static_cast<std::size_t>(target);
    return true;
}
