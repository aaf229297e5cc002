// SPDX-License-Identifier: GPL-3.0-or-later
// What an idle program costs, the trainer beside a minimal Qt Widgets dialog, measured in the
// same run: CPU (user + system time) and wakeups (voluntary context switches of all threads)
// over a span of wall time. The trainer is first made to play a sound (Do ticked, Start
// clicked) and is measured once that sound has ended; the dialog is clicked once too. Both run
// in a private X server, the trainer with its settings, recording set and a private sound
// server, as on a user's desktop.
//
// usage: audelo-idle-bench [SECONDS]      (default 20)

#include "bench/startup/bench_desktop.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Control rectangles of the trainer's window template, in dialog units.
struct DialogRect {
    double x, y, width, height;
};
constexpr double kTemplateWidth = 665.0;
constexpr double kTemplateHeight = 316.0;
constexpr DialogRect kDoCheckbox{315, 26, 21, 10};
constexpr DialogRect kStartButton{11, 18, 50, 14};
// A sound lasts 1.5 s; the output then plays 0.5 s of silence before its stream stops. The
// wait after Start covers both with room to spare.
constexpr auto kSoundOver = std::chrono::seconds(4);

struct Program {
    const char* label;
    std::string path;
    std::string title;
    bool playsSound;
};

struct Cost {
    double cpuPercent;
    double wakeupsPerSecond;
};

// utime + stime of the whole process, in clock ticks.
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields counted here come after its ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // Fields 3.. follow; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) {
            utime = std::atoll(field.c_str());
        } else if (index == 15) {
            stime = std::atoll(field.c_str());
        }
    }
    return utime + stime;
}

// Voluntary context switches summed over the process's threads that exist now.
long long VoluntarySwitches(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                total += std::atoll(line.c_str() + 24);
            }
        }
    }
    return total;
}

bool ClickControl(CXClient& client, const XTopLevel& window, const DialogRect& rect,
                  double alongX) {
    const double x = (rect.x + alongX * rect.width) * window.width / kTemplateWidth;
    const double y = (rect.y + 0.5 * rect.height) * window.height / kTemplateHeight;
    return client.Click(window, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

std::optional<Cost> Measure(const Program& program, CXClient& client,
                            const CChildProcess::Environment& environment,
                            std::chrono::seconds span) {
    CChildProcess child;
    if (!child.Spawn({program.path}, environment)) {
        return std::nullopt;
    }
    const auto window = client.WaitForWindow(program.title, std::chrono::seconds(30));
    // The box itself sits at the checkbox's left edge; the minimal dialog is clicked in a corner,
    // clear of its buttons.
    const bool clicked =
        window && (program.playsSound ? ClickControl(client, *window, kDoCheckbox, 0.15) &&
                                            ClickControl(client, *window, kStartButton, 0.5)
                                      : client.Click(*window, 2, 2));
    if (!clicked) {
        child.Signal(SIGKILL);
        child.Wait(std::chrono::seconds(5));
        return std::nullopt;
    }
    std::this_thread::sleep_for(kSoundOver);

    const long long ticksBefore = CpuTicks(child.Pid());
    const long long switchesBefore = VoluntarySwitches(child.Pid());
    std::this_thread::sleep_for(span);
    const long long ticksAfter = CpuTicks(child.Pid());
    const long long switchesAfter = VoluntarySwitches(child.Pid());

    client.Close(*window);
    if (child.Wait(std::chrono::seconds(5)) == -1) {
        child.Signal(SIGKILL);
        child.Wait(std::chrono::seconds(5));
    }
    if (ticksBefore < 0 || ticksAfter < 0) {
        return std::nullopt;
    }
    const double seconds = static_cast<double>(span.count());
    const double cpuSeconds =
        static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return Cost{100.0 * cpuSeconds / seconds,
                static_cast<double>(switchesAfter - switchesBefore) / seconds};
}

} // namespace

int main(int argc, char* argv[]) {
    const auto span = std::chrono::seconds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 20);

    CBenchDesktop desktop;
    if (!desktop.Start("audelo-idle")) {
        return EXIT_FAILURE;
    }
    CXClient& client = desktop.Client();
    const CChildProcess::Environment& environment = desktop.Environment();

    const std::vector<Program> programs = {
        {"minimal Qt dialog", AUDELO_MINIMAL_DIALOG, "Minimal dialog", false},
        {"Audelo trainer", AUDELO_PROGRAM, "Audelo v1.0", true},
    };
    std::printf("Idle over %lld s after a sound (the dialog after a click)\n",
                static_cast<long long>(span.count()));
    std::printf("%-20s %12s %16s\n", "program", "CPU", "wakeups/s");
    int status = EXIT_SUCCESS;
    for (const Program& program : programs) {
        if (const auto cost = Measure(program, client, environment, span)) {
            std::printf("%-20s %10.2f %% %16.1f\n", program.label, cost->cpuPercent,
                        cost->wakeupsPerSecond);
        } else {
            std::printf("%-20s no window appeared, or a click failed\n", program.label);
            status = EXIT_FAILURE;
        }
    }
    return status;
}
