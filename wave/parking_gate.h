// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Where a worker thread parks: between sounds (a pause park, ended only by Resume), and while
// it has nothing to move (an idle park, ended by Resume or Wake). A resume is remembered, so a
// resume that arrives between the worker setting its parked flag and starting to wait is not
// lost; a wake is never remembered, but an idle park that a wake has overtaken does not begin.
class CParkingGate {
public:
    // Worker side, when it starts: it is parked already and blocks until resumed.
    void AwaitFirstResume();
    // Worker side: set the parked flag, then block until resumed.
    void Park();
    // Worker side: the count of wakes so far, read before the worker looks for work.
    std::uint32_t Wakes() const { return m_wakes.load(); }
    // Worker side: park as Park does unless Wake has been called since Wakes() returned
    // `seen`; the park ends on Resume or Wake.
    void ParkIdle(std::uint32_t seen);
    // Whether the worker is in an idle park now.
    bool IdleParked();
    // Whether the worker is parked now, whichever park: any thread may ask.
    bool Parked() const { return m_parked.load(); }
    // Controlling side: clear the parked flag, then let the worker go.
    void Resume();
    // Controlling side: end an idle park, or keep one being decided from beginning. A pause
    // park is left alone.
    void Wake();
    // Controlling side: block until the worker has parked.
    void WaitParked();

private:
    std::atomic<bool> m_parked{true}; // a worker is created parked
    std::atomic<std::uint32_t> m_wakes{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_resumed = false;
    bool m_idle = false;
};
