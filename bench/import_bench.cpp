// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a large CSV file into a new progress log, in a child process each, so that each has
// its own peak resident memory: the streamed import the program uses, beside the same rows read
// whole into memory and added in one transaction (the way imports went before they streamed).
// bench/import_bench [--rows N] [--folder DIR]; the file and logs are made in a temporary folder.
#include "core/progress/trial_csv.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kStartMs = 1797415200000; // 2026-12-16T10:00:00Z

void WriteCsv(const std::string& path, std::int64_t rows) {
    std::ofstream file(path, std::ios::binary);
    file << progress::kCsvHeader << "\r\n";
    for (std::int64_t row = 0; row < rows; ++row) {
        progress::Trial trial;
        trial.timeMs = kStartMs + row * 1000;
        trial.session = 1 + row / 36;
        trial.set = row % 3 == 0 ? "piano" : "harp";
        trial.target = Tone::OfIndex(static_cast<int>(row % 72));
        trial.answer = Tone::OfIndex(static_cast<int>((row * 7) % 72));
        trial.correct = trial.answer == trial.target;
        trial.reactionMs = 400 + row % 3000;
        file << progress::CsvRecord(trial);
    }
}

int Streamed(const std::string& csv, const std::string& log) {
    auto opened = progress::TrialLog::Open(log);
    return opened && progress::ImportTrialsCsv(*opened.value(), csv) ? 0 : 1;
}

int Whole(const std::string& csv, const std::string& log) {
    auto opened = progress::TrialLog::Open(log);
    std::ifstream file(csv, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const auto parsed = progress::ParseTrialsCsv(text);
    const auto* rows = std::get_if<std::vector<progress::Trial>>(&parsed);
    return opened && rows && opened.value()->Import(*rows) ? 0 : 1;
}

void Measure(const char* name, int (*import)(const std::string&, const std::string&),
             const std::string& csv, const std::string& log) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        _exit(import(csv, log));
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %8.2f s %8.1f MB peak resident%s\n", name, seconds,
                static_cast<double>(usage.ru_maxrss) / 1024.0,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (failed)");
}

} // namespace

int main(int argc, char** argv) {
    std::int64_t rows = 1000000;
    std::string folder;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") == 0) {
            rows = std::atoll(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--folder") == 0) {
            folder = argv[i + 1];
        }
    }
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        folder = (std::filesystem::temp_directory_path() / "audelo-import-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            std::perror("mkdtemp");
            return 1;
        }
    }
    const std::string csv = folder + "/rows.csv";
    WriteCsv(csv, rows);
    std::printf("%lld rows, %.1f MB of CSV\n", static_cast<long long>(rows),
                static_cast<double>(std::filesystem::file_size(csv)) / 1e6);
    Measure("streamed, in pieces (the program's import)", Streamed, csv,
            folder + "/streamed.sqlite");
    Measure("read whole, one transaction", Whole, csv, folder + "/whole.sqlite");
    if (ownFolder) {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
