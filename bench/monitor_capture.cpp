// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/monitor_capture.h"

#include "wave/wave_writer.h"

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

CMonitorCapture::CMonitorCapture(std::string path, Frames frames)
    : m_path(std::move(path)), m_frames(std::move(frames)) {}

CMonitorCapture::~CMonitorCapture() {
    m_parec.Signal(SIGTERM);
    // Set before the join, since both loops in ReadLoop end only once they see it.
    m_stop.store(true);
    // Not joinable if Start was never called or the spawn failed.
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

bool CMonitorCapture::Start() {
    if (!m_parec.Spawn({"parec", "-d", "out.monitor", "--raw", "--format=s16le", "--rate=44100",
                        "--channels=2", "--latency-msec=10", m_path},
                       {})) {
        return false;
    }
    m_reader = std::thread([this] { ReadLoop(); });
    return true;
}

void CMonitorCapture::ReadLoop() {
    std::FILE* file = nullptr;
    // parec may not have created the file yet, so opening is retried. Only m_stop ends this loop
    // with file still null, and the read loop is then skipped.
    while (file == nullptr && !m_stop.load()) {
        file = std::fopen(m_path.c_str(), "rb");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::int16_t> chunk(2048);
    while (!m_stop.load()) {
        // A frame is 4 bytes, two 16-bit samples, so one read takes at most 1024 frames, about 23
        // ms.
        const std::size_t frames = std::fread(chunk.data(), 4, chunk.size() / 2, file);
        if (frames == 0) {
            // The end-of-file mark sticks to the stream; uncleared, it could hide what parec
            // appends later.
            std::clearerr(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Runs on the reader thread, with one time for the whole chunk, taken after the read.
        m_frames(chunk.data(), frames, Clock::now());
    }
    if (file != nullptr) {
        std::fclose(file);
    }
}

void WriteBenchTone(const std::string& path, double seconds) {
    constexpr std::uint32_t kRate = 44100;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::uint8_t> bytes(frames * 4);
    for (std::size_t n = 0; n < frames; ++n) {
        // The 0.5 phase makes the first sample 3835 rather than 0, so the tone sounds from its
        // first frame.
        const auto value = static_cast<std::int16_t>(
            std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * n / kRate + 0.5)));
        std::memcpy(&bytes[n * 4], &value, 2);
        std::memcpy(&bytes[n * 4 + 2], &value, 2);
    }
    CWaveWriter writer(path, kRate, 16, 2);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    writer.Write(bytes.data(), length);
    writer.Close();
}
