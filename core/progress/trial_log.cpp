// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_log.h"

#include "core/progress/log_queries.h"
#include "core/progress/log_schema.h"
#include "core/progress/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

namespace progress {

namespace {

constexpr char kInsertTrial[] = R"sql(
INSERT INTO trials(time_ms, day, session, set_name, mode, target, answer, target_group,
                   target_tone, answer_tone, attempt, correct, reaction_ms, late,
                   answer_window_ms, octave, timbre, cents, preset, level_db)
VALUES(:time, :day, :session, :set, :mode, :target, :answer, :target_group, :target_tone,
       :answer_tone, :attempt, :correct, :reaction, :late, :answer_window, :octave, :timbre,
       :cents, :preset, :level_db)
ON CONFLICT DO NOTHING
)sql";

// One past the highest session number a row may hold, or, when that is taken (a log changed by
// hand, or fed a row by a release that did not bound them), the lowest number with none above
// it: a number never given, since no session row is ever deleted. Numbers beyond the bound are
// passed over. One statement, so that two trainers starting at once cannot take the same number.
constexpr char kNewSession[] = R"sql(
WITH bounded AS (SELECT id FROM sessions WHERE id <= :most)
INSERT INTO sessions(id, started_ms)
SELECT CASE
    WHEN max(id) IS NULL THEN 1
    WHEN max(id) < :most THEN max(id) + 1
    ELSE coalesce((SELECT min(id) + 1 FROM bounded AS below
                   WHERE id < :most AND NOT EXISTS
                       (SELECT 1 FROM bounded AS next WHERE next.id = below.id + 1)), 1)
    END, :time
FROM bounded
)sql";

constexpr std::chrono::milliseconds kBusyRetry{1};

// Reads the log's version as a check that it can be read; false when it cannot only because
// its write-ahead log's index cannot be made beside it (a read-only disk or folder) while no
// write-ahead log is there: such a log holds every row in its file.
bool ReadsAsLog(sqlite3* db, const std::string& path) {
    try {
        CheckOwnership(db);
        return true;
    } catch (const SqliteFailure& failure) {
        std::error_code error;
        if (failure.Code() != SQLITE_CANTOPEN || std::filesystem::exists(path + "-wal", error) ||
            error) {
            throw;
        }
        return false;
    }
}

// The file as an immutable database: read with no lock and no write-ahead log index, which only
// a file that nothing can write may be.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c)) {
            uri += c;
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

// Switching a new file to WAL needs a lock that SQLite does not wait for: two trainers creating
// the log at once may find it busy, so the switch is tried again within the busy timeout.
void SwitchToWriteAheadLog(sqlite3* db, int busyTimeoutMs) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        try {
            // Writes only to switch a new file: a log is in this mode already.
            Statement journal(db, "PRAGMA journal_mode = WAL");
            if (!journal.Step() || journal.Text(0) != "wal") {
                throw SqliteFailure("cannot keep a write-ahead log beside it");
            }
            return;
        } catch (const SqliteFailure& failure) {
            if (failure.Code() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(kBusyRetry);
    }
}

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

// The row keeps each tone twice: its stem, as the CSV form has it, and its index, which the
// statistics group by.
void BindTrial(Statement& insert, const Trial& trial) {
    insert.Bind(":time", trial.timeMs)
        .Bind(":day", LocalDay(trial.timeMs))
        .Bind(":session", trial.session)
        .Bind(":set", trial.set)
        .Bind(":mode", TrialModeWord(trial.mode))
        .Bind(":target", ToneStem(trial.target))
        .Bind(":answer", trial.answer ? ToneStem(*trial.answer) : std::string())
        .Bind(":target_group", trial.target.group)
        .Bind(":target_tone", trial.target.Index())
        .Bind(":answer_tone", trial.answer ? trial.answer->Index() : kNoAnswerTone)
        .Bind(":attempt", trial.attempt)
        .Bind(":correct", trial.correct ? 1 : 0)
        .Bind(":reaction", trial.reactionMs)
        .Bind(":late", trial.late ? 1 : 0)
        .Bind(":answer_window", trial.answerWindowMs)
        .Bind(":octave", trial.octave)
        .Bind(":timbre", trial.timbre)
        .Bind(":cents", trial.cents)
        .Bind(":preset", trial.preset)
        .Bind(":level_db", trial.levelDb);
}

// The trial a row of ForEach's query holds. Rows are checked when they are written, but earlier
// releases imported any word of small letters as a mode, and a file may be changed by hand: such
// a row fails the read, with its word, rather than be passed over.
Trial TrialOfRow(Statement& select) {
    const std::string modeWord = select.Text(3);
    const std::optional<TrialMode> mode = TrialModeOfWord(modeWord);
    if (!mode) {
        throw SqliteFailure("a row's mode '" + modeWord + "' is not quiz, course, test or sing");
    }
    const Tone target = Tone::OfIndex(static_cast<int>(select.Int(4)));
    const auto answerTone = static_cast<int>(select.Int(5));
    std::optional<Tone> answer;
    if (answerTone != kNoAnswerTone) {
        answer = Tone::OfIndex(answerTone);
    }
    if (!target.IsValid() || (answer && !answer->IsValid())) {
        throw SqliteFailure("a row's tone index is not a tone");
    }
    return {select.Int(0),
            select.Int(1),
            select.Text(2),
            *mode,
            target,
            answer,
            static_cast<int>(select.Int(6)),
            select.Int(7) != 0,
            select.Int(8),
            select.Int(9) != 0,
            select.Int(10),
            static_cast<int>(select.Int(12)),
            select.Text(13),
            select.Real(14),
            select.Text(15),
            select.Real(16)};
}

} // namespace

Result<std::unique_ptr<TrialLog>> TrialLog::Open(const std::string& path, Options options) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!options.readOnly && !folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return LogError{path, "cannot create its folder: " + error.message()};
        }
    }
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db,
                                     options.readOnly ? SQLITE_OPEN_READONLY
                                                      : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                     nullptr);
    if (code != SQLITE_OK) {
        LogError failure{path, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        sqlite3_close(db);
        return failure;
    }
    std::unique_ptr<TrialLog> log(new TrialLog(path, db, options.busyTimeoutMs));
    try {
        sqlite3_busy_handler(db, WaitWhileBusy, &log->m_busyWait);
        if (options.readOnly) {
            if (!ReadsAsLog(db, path)) {
                sqlite3_close_v2(log->m_db);
                log->m_db = nullptr;
                const int immutableCode =
                    sqlite3_open_v2(ImmutableUri(path).c_str(), &log->m_db,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
                Check(log->m_db, immutableCode);
                CheckOwnership(log->m_db);
            }
            RegisterMedian(log->m_db);
            return log;
        }
        // SQLite opens a file it may not write read-only without a word; a log must be written.
        if (sqlite3_db_readonly(db, "main") == 1) {
            throw SqliteFailure(sqlite3_errstr(SQLITE_READONLY));
        }
        // A read, which also fails at once on a file that is no database.
        const std::int64_t version = CheckOwnership(db);
        SwitchToWriteAheadLog(db, options.busyTimeoutMs);
        // FULL syncs the write-ahead log at every commit: an answer survives a power cut too,
        // not only a killed process, for one fsync a second at the pace anyone answers.
        Execute(db, "PRAGMA synchronous = FULL");
        CreateOrUpgradeSchema(db, version);
        RegisterMedian(db);
    } catch (const SqliteFailure& failure) {
        return LogError{path, failure.what()};
    }
    return log;
}

TrialLog::TrialLog(std::string path, sqlite3* db, int busyTimeoutMs)
    : m_path(std::move(path)), m_db(db),
      m_busyTimeoutMs(busyTimeoutMs), m_busyWait{busyTimeoutMs, {}} {}

TrialLog::~TrialLog() {
    for (sqlite3* reader : m_readers) {
        sqlite3_close_v2(reader);
    }
    sqlite3_close_v2(m_db);
}

// SQLite's own busy timeout sleeps ever longer, up to 100 ms, between its tries: a writer waiting
// for an import would mostly sleep through the pause between two pieces and wait for the next.
int TrialLog::WaitWhileBusy(void* state, int tries) {
    auto& wait = *static_cast<BusyWait*>(state);
    const auto now = std::chrono::steady_clock::now();
    if (tries == 0) {
        wait.since = now;
    }
    if (now - wait.since >= std::chrono::milliseconds(wait.timeoutMs)) {
        return 0;
    }
    std::this_thread::sleep_for(kBusyRetry);
    return 1;
}

Result<std::int64_t> TrialLog::StartSession(std::int64_t nowMs) {
    try {
        Statement insert(m_db, kNewSession);
        insert.Bind(":time", nowMs).Bind(":most", kMostSession).Run();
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

Result<std::vector<std::string>> TrialLog::Timbres() {
    try {
        std::vector<std::string> timbres;
        Statement select(m_db, "SELECT DISTINCT timbre FROM trials ORDER BY timbre");
        while (select.Step()) {
            timbres.push_back(select.Text(0));
        }
        return timbres;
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

Result<RegisterStatistics> TrialLog::ComputeRegisters(const Filter& filter,
                                                      const HeldOut& heldOut) {
    try {
        return QueryRegisters(m_db, filter, heldOut);
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
}

Status TrialLog::ForEach(const Filter& filter, const std::function<bool(const Trial&)>& visit) {
    return ForEachWithDay(filter,
                          [&visit](const Trial& trial, std::int64_t) { return visit(trial); });
}

Status TrialLog::ForEachWithDay(const Filter& filter,
                                const std::function<bool(const Trial&, std::int64_t)>& visit) {
    try {
        // Rows are only ever added after the others, so their rowids are in the order written.
        Statement select(m_db, "SELECT time_ms, session, set_name, mode, target_tone, "
                               "answer_tone, attempt, correct, reaction_ms, late, "
                               "answer_window_ms, day, octave, timbre, cents, preset, level_db "
                               "FROM trials WHERE " +
                                   FilterSql(filter) + " ORDER BY rowid");
        BindFilter(select, filter);
        while (select.Step()) {
            const Trial trial = TrialOfRow(select);
            if (!visit(trial, select.Int(11))) {
                break;
            }
        }
    } catch (const SqliteFailure& failure) {
        return Failure(failure.what());
    }
    return Done{};
}

} // namespace progress
