// Start-up of the trainer beside a minimal Qt Widgets dialog, measured in the same run: the time
// from launch until the window is mapped, and the resident memory once the program is idle.
// Both run in a private X server; the trainer has its settings, its recording set and a private
// sound server, so it opens with no message box, as on a user's desktop.
//
// usage: audelo-startup-bench [RUNS]

#include "bench/startup/bench_desktop.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    const char* label;
    std::string path;
    std::string title;
};

struct Sample {
    double shownMs;
    long residentKiB;
};

// VmRSS of a process, in KiB; 0 when it cannot be read.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

std::optional<XTopLevel> FindWindow(CXClient& client, const std::string& title) {
    for (const XTopLevel& window : client.VisibleTopLevels()) {
        if (window.title == title) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<Sample> MeasureOnce(const Program& program, CXClient& client,
                                  const CChildProcess::Environment& environment) {
    CChildProcess child;
    const auto launched = Clock::now();
    if (!child.Spawn({program.path}, environment)) {
        return std::nullopt;
    }
    std::optional<XTopLevel> window;
    while (!(window = FindWindow(client, program.title))) {
        if (!child.Running() || Clock::now() - launched > std::chrono::seconds(30)) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double shownMs =
        std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
    // Idle: the window painted, nothing clicked.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long resident = ResidentKiB(child.Pid());
    client.Close(*window);
    if (child.Wait(std::chrono::seconds(5)) == -1) {
        child.Signal(SIGKILL);
    }
    return Sample{shownMs, resident};
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    CBenchDesktop desktop;
    if (!desktop.Start("audelo-startup")) {
        return EXIT_FAILURE;
    }
    CXClient& client = desktop.Client();
    const CChildProcess::Environment& environment = desktop.Environment();

    const std::vector<Program> programs = {
        {"minimal Qt dialog", AUDELO_MINIMAL_DIALOG, "Minimal dialog"},
        {"Audelo trainer", AUDELO_PROGRAM, "Audelo v1.0"},
    };
    std::vector<std::vector<Sample>> samples(programs.size());
    // One warm-up launch each fills the file cache; then the programs take turns.
    for (const Program& program : programs) {
        MeasureOnce(program, client, environment);
    }
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (const auto sample = MeasureOnce(programs[p], client, environment)) {
                samples[p].push_back(*sample);
            }
        }
    }

    std::printf("%-20s %6s %14s %10s %10s %16s\n", "program", "runs", "shown median", "min", "max",
                "RSS idle median");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        if (samples[p].empty()) {
            std::printf("%-20s no window appeared\n", programs[p].label);
            continue;
        }
        std::vector<double> shown;
        std::vector<long> resident;
        for (const Sample& sample : samples[p]) {
            shown.push_back(sample.shownMs);
            resident.push_back(sample.residentKiB);
        }
        std::printf("%-20s %6zu %11.1f ms %7.1f ms %7.1f ms %12.1f MiB\n", programs[p].label,
                    shown.size(), Median(shown), *std::min_element(shown.begin(), shown.end()),
                    *std::max_element(shown.begin(), shown.end()), Median(resident) / 1024.0);
    }
    return EXIT_SUCCESS;
}
