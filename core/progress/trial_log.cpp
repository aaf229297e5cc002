// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_log.h"

#include "core/progress/log_queries.h"
#include "core/progress/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace progress {

namespace {

// The figures the statistics need lead the two covering indexes, so that the aggregate queries
// read an index in the order they group by and never sort or touch the table: by tone for the
// per-group figures and the confusion counts, by day for the daily ones. The unique key makes
// importing a row twice a no-op. A late miss has an empty answer and kNoAnswerTone.
constexpr char kSchema[] = R"sql(
CREATE TABLE sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, started_ms INTEGER NOT NULL);
CREATE TABLE sets(name TEXT PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE trials(
    time_ms INTEGER NOT NULL,
    day INTEGER NOT NULL,
    session INTEGER NOT NULL,
    set_name TEXT NOT NULL,
    mode TEXT NOT NULL,
    target TEXT NOT NULL,
    answer TEXT NOT NULL,
    target_group INTEGER NOT NULL,
    target_tone INTEGER NOT NULL,
    answer_tone INTEGER NOT NULL,
    attempt INTEGER NOT NULL,
    correct INTEGER NOT NULL,
    reaction_ms INTEGER NOT NULL,
    late INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX trials_key ON trials(time_ms, session, attempt, target, answer, set_name, mode);
CREATE INDEX trials_session ON trials(session);
CREATE INDEX trials_by_tone ON trials(target_group, target_tone, answer_tone, attempt, correct,
                                      reaction_ms, day, set_name, session);
CREATE INDEX trials_by_day ON trials(day, attempt, correct, reaction_ms, set_name, session);
)sql";

constexpr char kInsertTrial[] = R"sql(
INSERT INTO trials(time_ms, day, session, set_name, mode, target, answer, target_group,
                   target_tone, answer_tone, attempt, correct, reaction_ms, late)
VALUES(:time, :day, :session, :set, :mode, :target, :answer, :target_group, :target_tone,
       :answer_tone, :attempt, :correct, :reaction, :late)
ON CONFLICT DO NOTHING
)sql";

// The median of the non-NULL values of a group; NULL when there are none. The values are
// gathered in the aggregate's own context, which SQLite frees after MedianFinal.
using MedianValues = std::vector<double>;

MedianValues** MedianSlot(sqlite3_context* context, int size) {
    return static_cast<MedianValues**>(sqlite3_aggregate_context(context, size));
}

void MedianStep(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        return;
    }
    MedianValues** slot = MedianSlot(context, sizeof(MedianValues*));
    try {
        if (!slot) {
            throw std::bad_alloc();
        }
        if (!*slot) {
            *slot = new MedianValues;
        }
        (*slot)->push_back(sqlite3_value_double(values[0]));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void MedianFinal(sqlite3_context* context) {
    MedianValues** slot = MedianSlot(context, 0);
    if (!slot || !*slot) {
        sqlite3_result_null(context);
        return;
    }
    const std::unique_ptr<MedianValues> values(*slot);
    const auto middle = values->begin() + static_cast<std::ptrdiff_t>(values->size() / 2);
    std::nth_element(values->begin(), middle, values->end());
    double median = *middle;
    if (values->size() % 2 == 0) {
        median = (median + *std::max_element(values->begin(), middle)) / 2;
    }
    sqlite3_result_double(context, median);
}

void RegisterMedian(sqlite3* db) {
    Check(db, sqlite3_create_function_v2(db, "audelo_median", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                         nullptr, nullptr, MedianStep, MedianFinal, nullptr));
}

// A further connection for the statistics queries that run beside the main one.
sqlite3* OpenReader(const std::string& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    try {
        Check(db, code);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        RegisterMedian(db);
    } catch (const SqliteFailure&) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

std::int64_t ReadInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    return statement.Step() ? statement.Int(0) : 0;
}

// Refuses a file that holds another program's tables or a newer release's log, before anything
// is written to it.
void CheckOwnership(sqlite3* db) {
    // Both read in one statement, so from one state of the file: another trainer creating the
    // log between two reads would make its new tables look like another program's.
    Statement read(db, "SELECT (SELECT user_version FROM pragma_user_version), "
                       "(SELECT count(*) FROM sqlite_schema)");
    read.Step();
    const std::int64_t version = read.Int(0);
    const std::int64_t tables = read.Int(1);
    if (version > kSchemaVersion) {
        throw SqliteFailure("made by a newer release (log version " + std::to_string(version) +
                            ")");
    }
    if (version == 0 && tables != 0) {
        throw SqliteFailure("a database of another program");
    }
}

// Version 2 added late misses, rows with an empty answer and kNoAnswerTone. The version-1
// tables hold them as they are, so a version-1 log is brought up by its number alone, which
// keeps an earlier release (that would read kNoAnswerTone as a tone) from opening it.
void CreateOrUpgradeSchema(sqlite3* db) {
    // Two trainers may start at once on a new file: the write lock decides which creates it.
    InTransaction(db, [db] {
        CheckOwnership(db);
        const std::int64_t version = ReadInt(db, "PRAGMA user_version");
        if (version == 0) {
            Execute(db, kSchema);
        }
        if (version < kSchemaVersion) {
            Execute(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        }
        // The rows of one mode (an assessment's), found without reading the others; a log made
        // before it gets it here, once.
        Execute(db, "CREATE INDEX IF NOT EXISTS trials_by_mode ON trials(mode, set_name, session)");
    });
}

void BindTrial(Statement& insert, const Trial& trial) {
    const int target = *ToneOfStem(trial.target);
    const int answer = trial.answer.empty() ? kNoAnswerTone : *ToneOfStem(trial.answer);
    insert.Bind(":time", trial.timeMs)
        .Bind(":day", LocalDay(trial.timeMs))
        .Bind(":session", trial.session)
        .Bind(":set", trial.set)
        .Bind(":mode", trial.mode)
        .Bind(":target", trial.target)
        .Bind(":answer", trial.answer)
        .Bind(":target_group", target / kSubStepsPerGroup)
        .Bind(":target_tone", target)
        .Bind(":answer_tone", answer)
        .Bind(":attempt", trial.attempt)
        .Bind(":correct", trial.correct ? 1 : 0)
        .Bind(":reaction", trial.reactionMs)
        .Bind(":late", trial.late ? 1 : 0);
}

} // namespace

Result<std::unique_ptr<TrialLog>> TrialLog::Open(const std::string& path, Options options) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return LogError{path, "cannot create its folder: " + error.message()};
        }
    }
    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        LogError failure{path, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        sqlite3_close(db);
        return failure;
    }
    std::unique_ptr<TrialLog> log(new TrialLog(path, db, options.busyTimeoutMs));
    try {
        // SQLite opens a file it may not write read-only without a word; a log must be written.
        if (sqlite3_db_readonly(db, "main") == 1) {
            throw SqliteFailure(sqlite3_errstr(SQLITE_READONLY));
        }
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        CheckOwnership(db); // also fails at once on a file that is no database
        if (Statement journal(db, "PRAGMA journal_mode = WAL");
            !journal.Step() || journal.Text(0) != "wal") {
            throw SqliteFailure("cannot keep a write-ahead log beside it");
        }
        // FULL syncs the write-ahead log at every commit: an answer survives a power cut too,
        // not only a killed process, for one fsync a second at the pace anyone answers.
        Execute(db, "PRAGMA synchronous = FULL");
        CreateOrUpgradeSchema(db);
        RegisterMedian(db);
    } catch (const SqliteFailure& failure) {
        return LogError{path, failure.what()};
    }
    return log;
}

TrialLog::TrialLog(std::string path, sqlite3* db, int busyTimeoutMs)
    : m_path(std::move(path)), m_db(db), m_busyTimeoutMs(busyTimeoutMs) {}

TrialLog::~TrialLog() {
    for (sqlite3* reader : m_readers) {
        sqlite3_close_v2(reader);
    }
    sqlite3_close_v2(m_db);
}

Result<std::int64_t> TrialLog::StartSession(std::int64_t nowMs) {
    try {
        Statement insert(m_db, "INSERT INTO sessions(started_ms) VALUES(:time)");
        insert.Bind(":time", nowMs).Run();
        return sqlite3_last_insert_rowid(m_db);
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
}

Status TrialLog::Append(const Trial& trial) {
    const Result<ImportCount> added = Import({trial});
    if (!added) {
        return added.error();
    }
    return Done{};
}

Status TrialLog::Forget() {
    try {
        InTransaction(m_db, [this] {
            Execute(m_db, "DELETE FROM trials");
            Execute(m_db, "DELETE FROM sets");
        });
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
    return Done{};
}

Result<ImportCount> TrialLog::Import(const std::vector<Trial>& trials) {
    for (const Trial& trial : trials) {
        if (const auto problem = TrialProblem(trial)) {
            return Failure("row not kept: " + *problem);
        }
    }
    ImportCount count;
    try {
        // A session number that came from elsewhere is taken, so that no later run is given it.
        Statement session(m_db, "INSERT INTO sessions(id, started_ms) VALUES(:session, :time) "
                                "ON CONFLICT DO NOTHING");
        Statement set(m_db, "INSERT INTO sets(name) VALUES(:set) ON CONFLICT DO NOTHING");
        Statement insert(m_db, kInsertTrial);
        InTransaction(m_db, [&] {
            for (const Trial& trial : trials) {
                session.Bind(":session", trial.session).Bind(":time", trial.timeMs).Run();
                set.Bind(":set", trial.set).Run();
                BindTrial(insert, trial);
                insert.Run();
                ++(sqlite3_changes(m_db) ? count.added : count.alreadyPresent);
            }
        });
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
    return count;
}

Result<std::int64_t> TrialLog::Count(const Filter& filter) {
    try {
        Statement count(m_db, "SELECT count(*) FROM trials WHERE " + FilterSql(filter));
        BindFilter(count, filter);
        count.Step();
        return count.Int(0);
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
}

Result<std::vector<std::string>> TrialLog::Sets() {
    try {
        std::vector<std::string> sets;
        Statement select(m_db, "SELECT name FROM sets ORDER BY name");
        while (select.Step()) {
            sets.push_back(select.Text(0));
        }
        return sets;
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
}

Result<Statistics> TrialLog::Compute(const Filter& filter) {
    try {
        for (sqlite3*& reader : m_readers) {
            if (!reader) {
                reader = OpenReader(m_path, m_busyTimeoutMs);
            }
        }
        return QueryStatistics({m_db, m_readers[0], m_readers[1]}, filter);
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
}

Status TrialLog::ForEach(const Filter& filter, const std::function<bool(const Trial&)>& visit) {
    try {
        Statement select(m_db, "SELECT time_ms, session, set_name, mode, target, answer, attempt, "
                               "correct, reaction_ms, late FROM trials WHERE " +
                                   FilterSql(filter) + " ORDER BY time_ms, session, attempt");
        BindFilter(select, filter);
        while (select.Step()) {
            const Trial trial{select.Int(0),
                              select.Int(1),
                              select.Text(2),
                              select.Text(3),
                              select.Text(4),
                              select.Text(5),
                              static_cast<int>(select.Int(6)),
                              select.Int(7) != 0,
                              select.Int(8),
                              select.Int(9) != 0};
            if (!visit(trial)) {
                break;
            }
        }
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
    return Done{};
}

} // namespace progress
