// SPDX-License-Identifier: GPL-3.0-or-later
// Latency of the real sound path: from the player's Start to the first sample arriving at the
// monitor of a private PulseAudio server's null sink, beside the same tone played by paplay in
// the same run; then the player again with both cores kept busy, with the underflows and
// overflows its output reported. Also the CPU the process uses while a started player sits idle.
//
//     bench/latency_bench [TRIALS]
//
// Arrival is seen at the monitor through parec (bench/monitor_capture.h).

#include "bench/monitor_capture.h"
#include "platform/sound/default_sound_devices.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when sound first arrives at the monitor after being armed, and when it last sounded.
class CMonitorWatch {
public:
    explicit CMonitorWatch(std::string path)
        : m_capture(std::move(path),
                    [this](const std::int16_t* samples, std::size_t frames, Clock::time_point now) {
                        Take(samples, frames, now);
                    }) {}

    bool Start() { return m_capture.Start(); }

    void Arm() {
        std::lock_guard lock(m_lock);
        m_armed = true;
        m_arrival.reset();
    }
    // Waits until sound has arrived; its arrival time, or nothing within the limit.
    std::optional<Clock::time_point> WaitArrival(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(m_lock);
                if (m_arrival) {
                    return m_arrival;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }
    // Waits until the monitor has been silent for a while.
    void WaitSilence(std::chrono::milliseconds quiet) {
        while (Clock::now() - LastSound() < quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    Clock::time_point LastSound() {
        std::lock_guard lock(m_lock);
        return m_lastSound;
    }

    void Take(const std::int16_t* samples, std::size_t frames, Clock::time_point now) {
        if (std::all_of(samples, samples + 2 * frames, [](std::int16_t s) { return s == 0; })) {
            return;
        }
        std::lock_guard lock(m_lock);
        m_lastSound = now;
        if (m_armed) {
            m_arrival = now;
            m_armed = false;
        }
    }

    std::mutex m_lock;
    bool m_armed = false;
    std::optional<Clock::time_point> m_arrival;
    Clock::time_point m_lastSound = Clock::now();
    // Last, so that it stops reading before the members it writes go.
    CMonitorCapture m_capture;
};

void Report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-34s no sound arrived\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-34s median %6.1f ms   min %6.1f   max %6.1f   (%zu runs)\n", what,
                values[values.size() / 2], values.front(), values.back(), values.size());
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double CpuPercentOver(std::chrono::seconds span) {
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(span);
    return 100.0 * (ProcessCpuSeconds() - before) / static_cast<double>(span.count());
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    CPrivatePulseServer server;
    server.ApplyToThisProcess();
    if (!server.Start()) {
        std::fprintf(stderr, "latency_bench: the private PulseAudio server did not start\n");
        return 1;
    }
    const std::string tone = server.Folder() + "/tone.wav";
    WriteBenchTone(tone, 0.2);
    auto watchOwner = std::make_unique<CMonitorWatch>(server.Folder() + "/monitor.raw");
    CMonitorWatch& watch = *watchOwner;
    if (!watch.Start()) {
        std::fprintf(stderr, "latency_bench: parec did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    std::vector<double> engineStart, engineOpen, paplay, busyStart;
    const auto output = MakeDefaultSoundOutput();
    CWavePlayer player(output);
    SoundGlitches quiet, busy;
    // One sound through the player: Open and Start to arrival, and its output's glitches,
    // counted over the whole sound (the counts start afresh at each Open).
    const auto playOnce = [&](std::vector<double>* open, std::vector<double>& start,
                              SoundGlitches& glitches) {
        watch.WaitSilence(std::chrono::milliseconds(300));
        CWaveReader reader(tone);
        watch.Arm();
        const auto beforeOpen = Clock::now();
        player.Open(&reader);
        const auto beforeStart = Clock::now();
        player.Start();
        if (const auto arrival = watch.WaitArrival(std::chrono::seconds(5))) {
            start.push_back(Milliseconds(*arrival - beforeStart));
            if (open != nullptr) {
                open->push_back(Milliseconds(beforeStart - beforeOpen));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        watch.WaitSilence(std::chrono::milliseconds(300));
        const SoundGlitches counted = output->Glitches();
        glitches.underflows += counted.underflows;
        glitches.overflows += counted.overflows;
        player.Close();
    };
    for (int trial = 0; trial < trials; ++trial) {
        playOnce(&engineOpen, engineStart, quiet);

        watch.WaitSilence(std::chrono::milliseconds(300));
        watch.Arm();
        const auto beforeSpawn = Clock::now();
        CChildProcess paplayProcess;
        paplayProcess.Spawn({"paplay", tone}, {});
        if (const auto arrival = watch.WaitArrival(std::chrono::seconds(5))) {
            paplay.push_back(Milliseconds(*arrival - beforeSpawn));
        }
        paplayProcess.Wait(std::chrono::seconds(10));
    }

    std::printf("Start to first sample at the sink's monitor (capture delay included)\n");
    Report("CWavePlayer: Open", engineOpen);
    Report("CWavePlayer: Start to first sample", engineStart);
    Report("paplay: launch to first sample", paplay);
    std::printf("CWavePlayer output, quiet: %llu underflows, %llu overflows\n",
                static_cast<unsigned long long>(quiet.underflows),
                static_cast<unsigned long long>(quiet.overflows));

    // Both cores busy: one spinning thread a core, at the player's own priority.
    std::atomic<bool> spinning{true};
    std::vector<std::thread> spinners;
    for (unsigned core = 0; core < std::max(2u, std::thread::hardware_concurrency()); ++core) {
        spinners.emplace_back([&spinning] {
            while (spinning.load(std::memory_order_relaxed)) {
            }
        });
    }
    for (int trial = 0; trial < trials; ++trial) {
        playOnce(nullptr, busyStart, busy);
    }
    spinning.store(false);
    for (std::thread& spinner : spinners) {
        spinner.join();
    }
    Report("CWavePlayer, cores busy: Start to first sample", busyStart);
    std::printf("CWavePlayer output, cores busy: %llu underflows, %llu overflows\n",
                static_cast<unsigned long long>(busy.underflows),
                static_cast<unsigned long long>(busy.overflows));

    // A player started on a sound that has ended: the workers poll every 20 ms and the output
    // stops itself once idle. The monitor watch is stopped first, its polling would dominate.
    watchOwner.reset();
    CWaveReader reader(tone);
    player.Open(&reader);
    player.Start();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("CPU of the process, player started and idle: %.2f %%\n",
                CpuPercentOver(std::chrono::seconds(5)));
    player.Close();
    std::printf("CPU of the process, player closed:           %.2f %%\n",
                CpuPercentOver(std::chrono::seconds(5)));
    player.Shutdown();
    return 0;
}
