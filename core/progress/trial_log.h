// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/register_statistics.h"
#include "core/progress/result.h"
#include "core/progress/statistics.h"
#include "core/progress/trial.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace progress {

inline constexpr int kSchemaVersion = 6;

struct ImportCount {
    std::int64_t added = 0;
    std::int64_t alreadyPresent = 0;
    // The import stopped when asked, with the rows counted above kept.
    bool cancelled = false;
};

// The trial log: a SQLite database in write-ahead-log mode. Each answer is its own
// transaction, committed and synced before Append returns, so that neither a killed process
// nor a power cut loses an answer that was counted. Several processes may log at once; a
// writer waits up to the busy timeout for another's transaction, trying again every
// millisecond, so that it takes the lock in the short pause an import leaves between its
// pieces. Every failure comes back as a LogError naming the file and SQLite's cause; the log
// never deletes or replaces its file.
class TrialLog {
public:
    struct Options {
        int busyTimeoutMs = 3000;
        bool createIfMissing = true;
        // Opens the log for reading alone, as an export needs: a log on a read-only disk, or one
        // this user may only read, can be exported. Nothing is created, switched or upgraded.
        bool readOnly = false;
    };

    // Opens the log, creating the file and its folder when missing. An existing file that is
    // not a database, that cannot be written, or that a newer release made, is refused; one that
    // an earlier release made is brought up to this release's version in place, every row kept,
    // one step at a time, each in a transaction of its own. A log that is current is opened
    // without the write lock, so another trainer's long write does not hold it up.
    static Result<std::unique_ptr<TrialLog>> Open(const std::string& path, Options options);
    static Result<std::unique_ptr<TrialLog>> Open(const std::string& path) {
        return Open(path, Options{});
    }
    ~TrialLog();
    TrialLog(const TrialLog&) = delete;
    TrialLog& operator=(const TrialLog&) = delete;

    const std::string& Path() const { return m_path; }

    // A new session number, never given before by this log (Forget keeps the count), within
    // the bound of a row's: one past the highest so far, or when that is the bound, the lowest
    // one unused.
    Result<std::int64_t> StartSession(std::int64_t nowMs);
    Status Append(const Trial& trial);
    // Deletes every row.
    Status Forget();
    // Adds the rows in one transaction: all of them or, on failure, none. A row equal to one in
    // the log is not added twice.
    Result<ImportCount> Import(const std::vector<Trial>& trials);

    Result<std::int64_t> Count(const Filter& filter);
    // The recording sets that have rows, in order.
    Result<std::vector<std::string>> Sets();
    // The instrument families that have rows ("" for sets that name none), in order.
    Result<std::vector<std::string>> Timbres();
    Result<Statistics> Compute(const Filter& filter);
    // The figures by octave and by timbre under the filter, and "Test yourself" on what is held
    // out beside the rest, day by day.
    Result<RegisterStatistics> ComputeRegisters(const Filter& filter, const HeldOut& heldOut);
    // The rows in the order they were written, which a clock set back does not change. The
    // visitor returns false to stop early.
    Status ForEach(const Filter& filter, const std::function<bool(const Trial&)>& visit);
    // The same, with the local day each row was answered on as it was kept then.
    Status ForEachWithDay(const Filter& filter,
                          const std::function<bool(const Trial&, std::int64_t day)>& visit);

private:
    TrialLog(std::string path, sqlite3* db, int busyTimeoutMs);
    static int WaitWhileBusy(void* wait, int tries);
    LogError Failure(const std::string& cause) const { return {m_path, cause}; }

    // The busy handler's state: when the wait for the current lock began.
    struct BusyWait {
        int timeoutMs = 0;
        std::chrono::steady_clock::time_point since;
    };

    std::string m_path;
    sqlite3* m_db;
    int m_busyTimeoutMs;
    BusyWait m_busyWait;
    // Opened at the first Compute, for the queries that run beside the main connection's.
    std::array<sqlite3*, 2> m_readers{};
};

} // namespace progress
