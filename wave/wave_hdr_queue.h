// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_hdr.h"

#include <cstddef>
#include <deque>
#include <mutex>

// A first-in first-out queue of buffers it does not own, with a lock of its own. The caller
// takes the lock around every use that other threads may see.
class CWaveHdrQueue {
public:
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    bool Empty() const { return m_buffers.empty(); }
    CWaveHdr* Front() const { return m_buffers.front(); }
    CWaveHdr* At(std::size_t index) const { return m_buffers[index]; }
    void RemoveFront() { m_buffers.pop_front(); }
    void Append(CWaveHdr* buffer) { m_buffers.push_back(buffer); }
    std::size_t Size() const { return m_buffers.size(); }

private:
    std::mutex m_lock;
    std::deque<CWaveHdr*> m_buffers;
};
