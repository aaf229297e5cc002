// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the course from a log of a million course answers: on the window's thread, as the
// trainer once did, which held the window for the whole replay; beside the course reader, which
// replays on a thread of its own while the window's event loop runs. For the reader, the longest
// the event loop went without running a 5 ms timer, and the time until the level came.
//
//   course_read_bench [--rows N] [--log FILE] [--runs R]
//
// The log is made in a temporary folder unless --log names one (made there when missing, and
// kept). The answers are a learner's who answers nine in ten right, a few hundred a day.
#include "core/course/course_log.h"
#include "core/progress/trial_log.h"
#include "window/course_reader.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kDayMs = 86400000;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Course answers on La and its neighbours, right nine times in ten, 300 a day up to now.
bool MakeLog(const std::string& path, std::int64_t rows) {
    auto opened = progress::TrialLog::Open(path);
    if (!opened) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), opened.error().cause.c_str());
        return false;
    }
    progress::TrialLog& log = *opened.value();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> tone(ToneIndex(7, 1), ToneIndex(11, 1));
    std::uniform_real_distribution<double> unit(0, 1);
    const std::int64_t start = 1797415200000 - rows / 300 * kDayMs;
    constexpr std::int64_t kBatch = 100000;
    for (std::int64_t done = 0; done < rows; done += kBatch) {
        std::vector<progress::Trial> batch;
        for (std::int64_t row = done; row < std::min(rows, done + kBatch); ++row) {
            progress::Trial trial;
            trial.timeMs = start + row / 300 * kDayMs + row % 300 * 5000;
            trial.session = 1 + row / 300;
            trial.set = "piano";
            trial.mode = progress::TrialMode::Course;
            trial.target = Tone::OfIndex(tone(random));
            trial.answer = unit(random) < 0.9 ? trial.target : Tone::OfIndex(tone(random));
            trial.correct = trial.answer == trial.target;
            trial.reactionMs = 900;
            trial.answerWindowMs = 2000;
            batch.push_back(trial);
        }
        if (const auto imported = log.Import(batch); !imported) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), imported.error().cause.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::int64_t rows = 1000000;
    int runs = 3;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rows" && i + 1 < argc) {
            rows = std::atoll(argv[++i]);
        } else if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else {
            std::fprintf(stderr, "Usage: course_read_bench [--rows N] [--log FILE] [--runs R]\n");
            return 2;
        }
    }
    QApplication app(argc, argv);
    std::filesystem::path temporary;
    if (logPath.empty()) {
        temporary = std::filesystem::temp_directory_path() / "audelo-course-read-bench";
        std::filesystem::remove_all(temporary);
        logPath = (temporary / "progress.sqlite").string();
    }
    if (!std::filesystem::exists(logPath)) {
        const auto made = Clock::now();
        if (!MakeLog(logPath, rows)) {
            return 1;
        }
        std::printf("made a log of %lld course answers in %.1f s\n", static_cast<long long>(rows),
                    SecondsSince(made));
    }
    auto log = progress::TrialLog::Open(logPath);
    if (!log) {
        std::fprintf(stderr, "%s: %s\n", logPath.c_str(), log.error().cause.c_str());
        return 1;
    }
    for (int run = 1; run <= runs; ++run) {
        // The old way: the window's thread replays the rows, and answers nothing meanwhile.
        const auto onWindowThread = Clock::now();
        auto course = course::LoadCourse(*log.value(), 9);
        const double blocked = SecondsSince(onWindowThread);
        if (!course) {
            std::fprintf(stderr, "%s\n", course.error().cause.c_str());
            return 1;
        }

        // The reader: the event loop runs a 5 ms timer throughout; its longest gap is how long
        // the window could not answer.
        CCourseReader reader(&app, nullptr);
        double longestGap = 0;
        auto lastTick = Clock::now();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, SecondsSince(lastTick));
            lastTick = Clock::now();
        });
        tick.start(5);
        int level = 0;
        const auto started = Clock::now();
        double arrived = 0;
        reader.Start(logPath, 9, [&](progress::Result<course::CCourse> read) {
            arrived = SecondsSince(started);
            level = read ? read.value().CurrentLevel().number : -1;
            QCoreApplication::quit();
        });
        app.exec();
        tick.stop();
        std::printf("run %d: on the window's thread %.3f s (level %d); reader: level %d after "
                    "%.3f s, the event loop's longest gap %.3f s\n",
                    run, blocked, course.value().CurrentLevel().number, level, arrived, longestGap);
    }
    if (!temporary.empty()) {
        std::filesystem::remove_all(temporary);
    }
    return 0;
}
