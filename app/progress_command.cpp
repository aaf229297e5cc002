// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/progress_command.h"

#include "core/progress/trial_csv.h"
#include "core/progress/trial_log.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

int Fail(const progress::LogError& error) {
    std::fprintf(stderr, "audelo: %s: %s\n", error.file.c_str(), error.cause.c_str());
    return 1;
}

} // namespace

int ExportProgress(const QString& csvFile, const std::string& logPath) {
    // The log is opened first, so that a log that cannot be read leaves the file untouched; for
    // reading alone, so that a log on a read-only disk can be exported.
    std::unique_ptr<progress::TrialLog> log;
    std::error_code ignored;
    if (std::filesystem::exists(logPath, ignored)) {
        auto opened = progress::TrialLog::Open(logPath, {.readOnly = true});
        if (!opened) {
            return Fail(opened.error());
        }
        log = std::move(opened.value());
    }
    // Nothing logged yet: the header alone, and no log made for it.
    if (csvFile == QLatin1String("-")) {
        const progress::Status written =
            log ? progress::ExportTrialsCsv(*log, progress::Filter{}, stdout, "standard output")
                : progress::ExportNoTrialsCsv(stdout, "standard output");
        return written ? 0 : Fail(written.error());
    }
    const progress::Status written =
        progress::ExportTrialsCsvFile(log.get(), progress::Filter{}, csvFile.toStdString());
    return written ? 0 : Fail(written.error());
}

int ImportProgress(const QString& csvFile, const std::string& logPath) {
    auto log = progress::TrialLog::Open(logPath);
    if (!log) {
        return Fail(log.error());
    }
    const auto imported = csvFile == QLatin1String("-")
                              ? progress::ImportTrialsCsv(*log.value(), stdin, "standard input")
                              : progress::ImportTrialsCsv(*log.value(), csvFile.toStdString());
    if (!imported) {
        return Fail(imported.error());
    }
    std::printf("audelo: %lld answers added to %s, %lld already there\n",
                static_cast<long long>(imported.value().added), logPath.c_str(),
                static_cast<long long>(imported.value().alreadyPresent));
    return 0;
}
