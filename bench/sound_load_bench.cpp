// SPDX-License-Identifier: GPL-3.0-or-later
// The real sound path on a busy machine, beside paplay in the same run, through a private
// PulseAudio server whose null sink's monitor is recorded by parec:
// - Start to sound: the player's Start (its file already open) and paplay's launch, each to the
//   first sample at the monitor, on a quiet machine and again under load;
// - gaps: tones of 3 s played one after the other by the player and by paplay while two
//   processes spin at normal priority and a third writes to disk (with fsync); a gap is a run of
//   silent frames inside a tone, as the listener hears it. The player's output also says how
//   many underflows it saw.
//
//     bench/sound_load_bench [TONES] [STARTS]      (defaults: 50 tones, 20 starts)

#include "bench/monitor_capture.h"
#include "platform/sound/default_sound_devices.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 44100;
// A silence this long inside a tone is a gap: a 440 Hz sine at this level never has two silent
// frames in a row.
constexpr std::uint64_t kGapFrames = 32;
// A tone has ended once the monitor has been silent this long after it.
constexpr auto kToneEndSilence = std::chrono::milliseconds(600);

// What the monitor heard of one sound since it was armed.
struct Heard {
    std::optional<Clock::time_point> arrival;
    std::uint64_t soundingFrames = 0;
    int gaps = 0;
    std::uint64_t longestGapFrames = 0;
};

// Follows the sound armed last at the monitor, frame by frame.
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
        m_heard = {};
        m_armed = true;
        m_silentRun = 0;
    }
    // Waits until the sound armed has begun and then been followed by kToneEndSilence, or
    // until the limit; what was heard of it.
    Heard WaitEnd(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        const auto endFrames = static_cast<std::uint64_t>(
            std::chrono::duration<double>(kToneEndSilence).count() * kRate);
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(m_lock);
                if (m_heard.arrival && m_silentRun >= endFrames) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard lock(m_lock);
        m_armed = false;
        return m_heard;
    }

private:
    void Take(const std::int16_t* samples, std::size_t frames, Clock::time_point now) {
        std::lock_guard lock(m_lock);
        for (std::size_t n = 0; n < frames; ++n) {
            Follow(samples[2 * n] != 0 || samples[2 * n + 1] != 0, now);
        }
    }

    // Under the lock: one frame of the monitor.
    void Follow(bool sounding, Clock::time_point now) {
        if (!sounding) {
            ++m_silentRun;
            return;
        }
        if (m_armed) {
            if (!m_heard.arrival) {
                m_heard.arrival = now;
            } else if (m_silentRun >= kGapFrames) {
                ++m_heard.gaps;
                m_heard.longestGapFrames = std::max(m_heard.longestGapFrames, m_silentRun);
            }
            ++m_heard.soundingFrames;
        }
        m_silentRun = 0;
    }

    std::mutex m_lock;
    bool m_armed = false;
    Heard m_heard;
    std::uint64_t m_silentRun = 0;
    // Last, so that it stops reading before the members it writes go.
    CMonitorCapture m_capture;
};

void ReportTimes(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("  %-44s no sound arrived\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("  %-44s median %6.1f ms  min %6.1f  max %6.1f  (%zu)\n", what,
                values[values.size() / 2], values.front(), values.back(), values.size());
}

// Gaps over a series of tones, and the sound that went missing or never came.
struct Series {
    std::vector<double> starts;
    int tones = 0;
    int tonesWithGaps = 0;
    int gaps = 0;
    std::uint64_t longestGapFrames = 0;
    int incomplete = 0; // tones whose sounding frames fell short of the file's
    std::uint64_t underflows = 0;

    void Add(const Heard& heard, Clock::time_point started, std::uint64_t toneFrames) {
        ++tones;
        if (heard.arrival) {
            starts.push_back(Milliseconds(*heard.arrival - started));
        }
        gaps += heard.gaps;
        tonesWithGaps += heard.gaps > 0 ? 1 : 0;
        longestGapFrames = std::max(longestGapFrames, heard.longestGapFrames);
        incomplete += heard.soundingFrames + kGapFrames < toneFrames ? 1 : 0;
    }
};

void ReportSeries(const char* what, const Series& series, bool engine) {
    std::printf("  %-10s %d tones: %d gaps in %d tones (longest %.1f ms), %d tones short of "
                "sound",
                what, series.tones, series.gaps, series.tonesWithGaps,
                1000.0 * static_cast<double>(series.longestGapFrames) / kRate, series.incomplete);
    if (engine) {
        std::printf(", %llu underflows reported",
                    static_cast<unsigned long long>(series.underflows));
    }
    std::printf("\n");
}

class CBench {
public:
    explicit CBench(CMonitorWatch& watch)
        : m_watch(watch), m_output(MakeDefaultSoundOutput()), m_player(m_output) {}
    ~CBench() { m_player.Shutdown(); }
    CBench(const CBench&) = delete;
    CBench& operator=(const CBench&) = delete;

    // The player: the file opened first, timed from Start.
    void PlayEngine(const std::string& path, std::uint64_t frames, Series& series) {
        CWaveReader reader(path);
        m_player.Open(&reader);
        const std::uint64_t underflowsBefore = m_output->Glitches().underflows;
        m_watch.Arm();
        const auto started = Clock::now();
        m_player.Start();
        series.Add(m_watch.WaitEnd(Limit(frames)), started, frames);
        series.underflows += m_output->Glitches().underflows - underflowsBefore;
        m_player.Close();
    }

    void PlayPeer(const std::string& path, std::uint64_t frames, Series& series) {
        m_watch.Arm();
        const auto started = Clock::now();
        CChildProcess paplay;
        paplay.Spawn({"paplay", path}, {});
        series.Add(m_watch.WaitEnd(Limit(frames)), started, frames);
        paplay.Wait(std::chrono::seconds(10));
    }

private:
    static std::chrono::milliseconds Limit(std::uint64_t frames) {
        return std::chrono::milliseconds(frames * 1000 / kRate + 5000);
    }

    CMonitorWatch& m_watch;
    std::shared_ptr<CSoundOutput> m_output;
    CWavePlayer m_player;
};

// Two processes spinning at normal priority and one writing 64 MB at a time with fsync.
class CLoad {
public:
    explicit CLoad(const std::string& folder) {
        for (CChildProcess& spinner : m_spinners) {
            spinner.Spawn({"sh", "-c", "while :; do :; done"}, {});
        }
        m_writer.Spawn({"sh", "-c",
                        "while :; do dd if=/dev/zero of='" + folder +
                            "/load.bin' bs=1M count=64 conv=fsync status=none; done"},
                       {});
    }
    ~CLoad() {
        for (CChildProcess& spinner : m_spinners) {
            spinner.Signal(SIGKILL);
        }
        m_writer.Signal(SIGKILL);
    }
    CLoad(const CLoad&) = delete;
    CLoad& operator=(const CLoad&) = delete;

private:
    CChildProcess m_spinners[2];
    CChildProcess m_writer;
};

} // namespace

int main(int argc, char** argv) {
    const int tones = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int starts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    CPrivatePulseServer server;
    server.ApplyToThisProcess();
    if (!server.Start()) {
        std::fprintf(stderr, "sound_load_bench: the private PulseAudio server did not start\n");
        return 1;
    }
    const std::string shortTone = server.Folder() + "/short.wav";
    const std::string longTone = server.Folder() + "/long.wav";
    constexpr std::uint64_t kShortFrames = kRate * 3 / 10;
    constexpr std::uint64_t kLongFrames = kRate * 3;
    WriteBenchTone(shortTone, 0.3);
    WriteBenchTone(longTone, 3.0);
    CMonitorWatch watch(server.Folder() + "/monitor.raw");
    if (!watch.Start()) {
        std::fprintf(stderr, "sound_load_bench: parec did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CBench bench(watch);

    Series quietEngine, quietPeer;
    for (int n = 0; n < starts; ++n) {
        bench.PlayEngine(shortTone, kShortFrames, quietEngine);
        bench.PlayPeer(shortTone, kShortFrames, quietPeer);
    }
    std::printf("Quiet machine, tones of 0.3 s:\n");
    ReportTimes("CWavePlayer: Start to first sample", quietEngine.starts);
    ReportTimes("paplay: launch to first sample", quietPeer.starts);
    ReportSeries("CWavePlayer", quietEngine, true);
    ReportSeries("paplay", quietPeer, false);

    Series busyEngine, busyPeer;
    {
        const CLoad load(server.Folder());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int n = 0; n < tones; ++n) {
            bench.PlayEngine(longTone, kLongFrames, busyEngine);
            bench.PlayPeer(longTone, kLongFrames, busyPeer);
        }
    }
    std::printf("Two processes spinning, one writing to disk, tones of 3 s:\n");
    ReportTimes("CWavePlayer: Start to first sample", busyEngine.starts);
    ReportTimes("paplay: launch to first sample", busyPeer.starts);
    ReportSeries("CWavePlayer", busyEngine, true);
    ReportSeries("paplay", busyPeer, false);
    return 0;
}
