// Latency of the real sound path: from the player's Start to the first sample arriving at the
// monitor of a private PulseAudio server's null sink, beside the same tone played by paplay in
// the same run; then the player again with both cores kept busy, with the underflows and
// overflows its output reported. Also the CPU the process uses while a started player sits idle.
//
//     bench/latency_bench [TRIALS]
//
// Arrival is seen by parec recording the monitor with a 10 ms latency into a file read as it
// grows; that capture delay is the same for both players, so the difference is what counts.

#include "platform/sound/default_sound_devices.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Watches the monitor through parec, which writes it to a file that is read as it grows, and
// notes when sound first arrives after being armed.
class CMonitorWatch {
public:
    explicit CMonitorWatch(std::string path) : m_path(std::move(path)) {}
    ~CMonitorWatch() {
        m_parec.Signal(SIGTERM);
        m_stop.store(true);
        if (m_reader.joinable()) {
            m_reader.join();
        }
    }

    bool Start() {
        if (!m_parec.Spawn({"parec", "-d", "out.monitor", "--raw", "--format=s16le", "--rate=44100",
                            "--channels=2", "--latency-msec=10", m_path},
                           {})) {
            return false;
        }
        m_reader = std::thread([this] { ReadLoop(); });
        return true;
    }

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

    void ReadLoop() {
        FILE* file = nullptr;
        while (file == nullptr && !m_stop.load()) {
            file = std::fopen(m_path.c_str(), "rb");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<char> chunk(4096);
        while (!m_stop.load()) {
            const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file);
            if (count == 0) {
                std::clearerr(file);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const auto now = Clock::now();
            const bool sounding =
                std::any_of(chunk.begin(), chunk.begin() + static_cast<long>(count),
                            [](char b) { return b != 0; });
            std::lock_guard lock(m_lock);
            if (sounding) {
                m_lastSound = now;
                if (m_armed) {
                    m_arrival = now;
                    m_armed = false;
                }
            }
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }

    std::string m_path;
    CChildProcess m_parec;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    bool m_armed = false;
    std::optional<Clock::time_point> m_arrival;
    Clock::time_point m_lastSound = Clock::now();
};

void WriteTone(const std::string& path) {
    std::vector<std::uint8_t> bytes(44100 / 5 * 4);
    for (std::size_t n = 0; n < bytes.size() / 4; ++n) {
        const auto value = static_cast<std::int16_t>(
            std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * n / 44100.0 + 0.5)));
        std::memcpy(&bytes[n * 4], &value, 2);
        std::memcpy(&bytes[n * 4 + 2], &value, 2);
    }
    CWaveWriter writer(path, 44100, 16, 2);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    writer.Write(bytes.data(), length);
    writer.Close();
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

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
    WriteTone(tone);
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
