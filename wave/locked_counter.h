// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

// A count changed under a lock of its own and read without it.
class CLockedCounter {
public:
    void Increment() {
        std::lock_guard guard(m_lock);
        m_value.store(m_value.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }
    void Decrement() {
        std::lock_guard guard(m_lock);
        m_value.store(m_value.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    }
    void Reset() {
        std::lock_guard guard(m_lock);
        m_value.store(0, std::memory_order_release);
    }
    std::int32_t Value() const { return m_value.load(std::memory_order_acquire); }

private:
    std::mutex m_lock;
    std::atomic<std::int32_t> m_value{0};
};
