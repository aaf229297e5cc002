// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Sees the process stopped and continued (Ctrl+Z and fg, SIGSTOP and SIGCONT) from the moment it
// is made, whatever the thread that asks is doing meanwhile. A thread of its own looks at the
// clock every few milliseconds, and it alone takes the continue signal (stop_signals::Handle
// blocks it everywhere else): the signal is then handled before that thread looks again, so a
// stop lasts from the last look before it to the continue signal. Time the process spends
// waiting for a processor after the continue, on a busy machine, is not counted.
class CProcessStops {
public:
    using Clock = std::chrono::steady_clock;

    struct Stop {
        Clock::time_point began;
        Clock::duration length;
    };

    CProcessStops();
    ~CProcessStops();
    CProcessStops(const CProcessStops&) = delete;
    CProcessStops& operator=(const CProcessStops&) = delete;

    // The stops that ended before this call, in order, each handed over once: the watching
    // thread looks once more first.
    std::vector<Stop> Take();

private:
    void Watch();
    // On the watching thread, with m_lock held.
    void Look();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_looked;
    bool m_done = false;
    bool m_lookAsked = false;
    std::uint64_t m_looks = 0;
    // The last look on both clocks: the signal handler can only read the monotonic one.
    Clock::time_point m_lastLook;
    std::chrono::nanoseconds m_lastLookMonotonic{};
    std::vector<Stop> m_stops;
    std::thread m_watch;
};
