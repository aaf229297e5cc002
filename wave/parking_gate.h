#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// Where a worker thread parks between sounds. The resume is remembered, so a resume that
// arrives between the worker setting its parked flag and starting to wait is not lost.
class CParkingGate {
public:
    // Worker side, when it starts: it is parked already and blocks until resumed.
    void AwaitFirstResume();
    // Worker side: set the parked flag, then block until resumed.
    void Park();
    // Controlling side: clear the parked flag, then let the worker go.
    void Resume();
    // Controlling side: block until the worker has parked.
    void WaitParked();

private:
    std::atomic<bool> m_parked{true}; // a worker is created parked
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_resumed = false;
};
