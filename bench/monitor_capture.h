// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/pulse_server.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// The sound benchmarks' ear: parec records the private server's monitor (16-bit stereo at
// 44.1 kHz, 10 ms latency) into a file that a thread reads as it grows, handing each piece of
// frames to a function with the moment it was read. That capture delay is the same for every
// player measured, so differences between them are what count.
class CMonitorCapture {
public:
    using Clock = std::chrono::steady_clock;
    // Interleaved left and right samples, `frames` of them, read at `now`.
    using Frames =
        std::function<void(const std::int16_t* samples, std::size_t frames, Clock::time_point now)>;

    CMonitorCapture(std::string path, Frames frames);
    // Stops parec and the reader: `frames` is never called after this.
    ~CMonitorCapture();
    CMonitorCapture(const CMonitorCapture&) = delete;
    CMonitorCapture& operator=(const CMonitorCapture&) = delete;

    bool Start();

private:
    void ReadLoop();

    std::string m_path;
    Frames m_frames;
    CChildProcess m_parec;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
};

// A 440 Hz sine of `seconds` at 8000 of full scale, 16-bit stereo at 44.1 kHz, in a WAV file.
void WriteBenchTone(const std::string& path, double seconds);

inline double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}
