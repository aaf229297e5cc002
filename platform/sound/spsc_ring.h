// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// A first-in first-out ring of fixed capacity between one producing and one consuming thread,
// with neither a lock nor an allocation: the producer alone moves the tail, the consumer alone
// the head. A role may pass to another thread once the thread that had it is known to be done
// with it (a stream's callback thread after the stream has been aborted).
template <typename T, std::size_t Capacity> class CSpscRing {
public:
    // Producer: false, and nothing added, when the ring is full.
    bool Push(const T& value) {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        m_slots[tail % Capacity] = value;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Consumer: the oldest value, left in the ring, or null when it is empty.
    const T* Front() const {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire)) {
            return nullptr;
        }
        return &m_slots[head % Capacity];
    }
    // Consumer: removes the oldest value; only after Front has returned it.
    void Pop() {
        m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

private:
    std::array<T, Capacity> m_slots{};
    std::atomic<std::size_t> m_head{0};
    std::atomic<std::size_t> m_tail{0};
};
