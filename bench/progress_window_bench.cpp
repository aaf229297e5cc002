// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the progress window on a log of a million answers: the aggregate queries and the
// filling of the table, heat map and charts, from the constructor to the first paint; beside a
// plain `sqlite3 FILE "SELECT count(*) FROM trials"` over the same file, and the cost of
// appending one answer (each its own synced transaction).
//
//   progress_window_bench [--rows N] [--log FILE] [--runs R] [--show] [--screenshot PNG]
//
// The log is made in a temporary folder unless --log names one (made there when missing, and
// kept, so that later runs skip the minutes it takes). The answers are those of a made-up learner
// over a year: first-answer accuracy rising from 40 % to 90 %, reaction times falling, wrong
// answers mostly a sub-step or two off. --show leaves the window open; --screenshot PNG shows it
// and saves what the display shows of it.
#include "core/progress/trial_log.h"
#include "ui/progress_dlg.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using progress::Trial;

constexpr std::int64_t kDayMs = 86400000;
const std::array<QString, kToneGroupCount> kNames{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                  "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The answers of a learner who trains every day of the last year up to now.
std::vector<Trial> LearnerAnswers(std::int64_t rows, std::int64_t nowMs) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 1);
    const std::int64_t days = 365;
    std::vector<Trial> trials;
    trials.reserve(static_cast<std::size_t>(rows));
    std::int64_t session = 0;
    std::int64_t time = 0;
    const std::array<const char*, 2> sets{"piano", "flute"};
    while (static_cast<std::int64_t>(trials.size()) < rows) {
        const auto done = static_cast<double>(trials.size()) / static_cast<double>(rows);
        if (trials.size() % 250 == 0) {
            ++session;
            const auto day = static_cast<std::int64_t>(done * days);
            time = nowMs - (days - day) * kDayMs + 3600000;
        }
        const int target = static_cast<int>(unit(random) * 72);
        const double skill = 0.4 + 0.5 * done;
        const std::string set = sets[unit(random) < 0.3 ? 1 : 0];
        for (int attempt = 1;; ++attempt) {
            int answer = target;
            if (attempt < 4 && unit(random) > skill) {
                // Off by a sub-step or two, now and then by a whole tone group.
                int error = static_cast<int>(std::lround(noise(random) * 2));
                if (error == 0 || unit(random) < 0.15) {
                    error = (unit(random) < 0.5 ? -1 : 1) * 6;
                }
                answer = std::clamp(target + error, 0, 71);
            }
            const double seconds = (2.6 - 1.2 * done) * std::exp(noise(random) * 0.35);
            time += static_cast<std::int64_t>(seconds * 1000) + 1500;
            trials.push_back({time, session, set, progress::TrialMode::Quiz, Tone::OfIndex(target),
                              Tone::OfIndex(answer), attempt, answer == target,
                              static_cast<std::int64_t>(seconds * 1000), false});
            if (answer == target || static_cast<std::int64_t>(trials.size()) == rows) {
                break;
            }
        }
    }
    return trials;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User and system time of the process, every thread included, or of its waited-for children.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall time of `sqlite3 FILE "SELECT count(*) FROM trials"`, its output discarded.
double SqliteCountSeconds(const std::string& path) {
    std::fflush(stdout); // or the child's freopen would write it a second time
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) {
            _exit(127);
        }
        execlp("sqlite3", "sqlite3", path.c_str(), "SELECT count(*) FROM trials", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "progress_window_bench: sqlite3 failed (is it installed?)\n");
        std::exit(1);
    }
    return SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    std::int64_t rows = 1000000;
    int runs = 5;
    bool show = false;
    QString screenshot;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rows" && i + 1 < argc) {
            rows = std::atoll(argv[++i]);
        } else if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else if (argument == "--show") {
            show = true;
        } else if (argument == "--screenshot" && i + 1 < argc) {
            show = true;
            screenshot = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr, "Usage: progress_window_bench [--rows N] [--log FILE] [--runs R] "
                                 "[--show]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    std::filesystem::path folder;
    if (logPath.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "audelo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            return 1;
        }
        folder = pattern;
        logPath = (folder / "progress.sqlite").string();
    }
    QApplication app(argc, argv);

    auto opened = progress::TrialLog::Open(logPath);
    if (!opened) {
        std::fprintf(stderr, "%s: %s\n", opened.error().file.c_str(), opened.error().cause.c_str());
        return 1;
    }
    progress::TrialLog& log = *opened.value();
    const std::int64_t nowMs = NowMs();
    if (log.Count(progress::Filter{}).value() == 0) {
        const auto start = std::chrono::steady_clock::now();
        const auto imported = log.Import(LearnerAnswers(rows, nowMs));
        if (!imported) {
            std::fprintf(stderr, "%s\n", imported.error().cause.c_str());
            return 1;
        }
        std::printf("Made a log of %lld answers in %.1f s\n", static_cast<long long>(rows),
                    SecondsSince(start));
    }
    const auto count = log.Count(progress::Filter{}).value();
    std::printf("Log %s: %lld answers, %.1f MB\n", logPath.c_str(), static_cast<long long>(count),
                static_cast<double>(std::filesystem::file_size(logPath)) / 1e6);

    CProgressDlg::Options options;
    options.toneNames = kNames;
    options.now = [nowMs] { return nowMs; };
    if (show) {
        CProgressDlg window(log, options);
        window.show();
        if (!screenshot.isEmpty()) {
            // Taken from the display server once the window has been drawn there.
            QTimer::singleShot(1500, &window, [&] {
                const bool saved =
                    window.screen()->grabWindow(window.winId()).save(screenshot, "PNG");
                app.exit(saved ? 0 : 1);
            });
        }
        return app.exec();
    }

    // Wall time, and CPU time, which the load of other programs on the machine hardly moves.
    std::vector<double> counts, countsCpu, queries, queriesCpu, windows, windowsCpu;
    for (int run = 0; run < runs; ++run) {
        double cpu = CpuSeconds(RUSAGE_CHILDREN);
        counts.push_back(SqliteCountSeconds(logPath));
        countsCpu.push_back(CpuSeconds(RUSAGE_CHILDREN) - cpu);
        auto start = std::chrono::steady_clock::now();
        cpu = CpuSeconds(RUSAGE_SELF);
        if (!log.Compute(progress::MakeFilter(progress::Period::AllTime, nowMs))) {
            return 1;
        }
        queries.push_back(SecondsSince(start));
        queriesCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
        start = std::chrono::steady_clock::now();
        cpu = CpuSeconds(RUSAGE_SELF);
        {
            CProgressDlg window(log, options);
            window.show();
            window.grab(); // lays out and paints every part once
            windows.push_back(SecondsSince(start));
            windowsCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpu);
        }
    }
    // One answer at a time, as the trainer logs them.
    std::vector<double> appends;
    const std::int64_t session = log.StartSession(nowMs).value();
    for (int i = 0; i < 50; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!log.Append({nowMs + i, session, "piano", progress::TrialMode::Quiz, Tone{9, 4},
                         Tone{9, 4}, 1, true, 900, false})) {
            return 1;
        }
        appends.push_back(SecondsSince(start));
    }
    std::printf("Medians of %d runs (all time, all sets), wall and CPU time:\n", runs);
    std::printf("  sqlite3 count(*) over the file       %7.1f ms  %7.1f ms\n", Median(counts) * 1e3,
                Median(countsCpu) * 1e3);
    std::printf("  statistics queries alone             %7.1f ms  %7.1f ms\n",
                Median(queries) * 1e3, Median(queriesCpu) * 1e3);
    std::printf("  progress window open (query + fill)  %7.1f ms  %7.1f ms\n",
                Median(windows) * 1e3, Median(windowsCpu) * 1e3);
    std::printf("  one answer appended (50 answers)     %7.2f ms\n", Median(appends) * 1e3);
    if (!folder.empty()) {
        opened.value().reset();
        std::filesystem::remove_all(folder);
    }
    return 0;
}
