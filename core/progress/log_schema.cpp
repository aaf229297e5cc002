// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/log_schema.h"

#include "core/progress/sqlite_statement.h"
#include "core/progress/trial_log.h"

#include <iterator>
#include <string>

namespace progress {

namespace {

// The figures the statistics need lead the two covering indexes, so that the aggregate queries
// read an index in the order they group by and never sort or touch the table: by tone for the
// per-group figures and the confusion counts, by day for the daily ones. The unique key makes
// importing a row twice a no-op.
constexpr char kTables[] = R"sql(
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

// A late miss has an empty answer and kNoAnswerTone. The version-1 tables hold such rows as they
// are, so the step is its number alone, which keeps an earlier release (that would read
// kNoAnswerTone as a tone) from opening the log.
constexpr char kLateMisses[] = "";

// The rows of one mode (an assessment's), found without reading the others. Releases at
// version 2 made it outside the numbering, so a version-2 log may have it already.
constexpr char kByMode[] =
    "CREATE INDEX IF NOT EXISTS trials_by_mode ON trials(mode, set_name, session)";

// The answer window each row was judged by, so that a later answer time does not judge it
// again. Rows from before it get 0, no window: they were judged by their late flag when answered,
// and are judged so still.
constexpr char kAnswerWindow[] =
    "ALTER TABLE trials ADD COLUMN answer_window_ms INTEGER NOT NULL DEFAULT 0";

// What was heard or sung beyond the tone: the octave (rows before it were all in the catalogue's),
// the set's instrument family, and a sung answer's error in cents (NULL for every other row).
constexpr char kOctaveTimbreCents[] = R"sql(
ALTER TABLE trials ADD COLUMN octave INTEGER NOT NULL DEFAULT 4;
ALTER TABLE trials ADD COLUMN timbre TEXT NOT NULL DEFAULT '';
ALTER TABLE trials ADD COLUMN cents REAL;
)sql";

// The preset a test's row was answered in ('' on other rows, and on a test's row from before it,
// which was the short test) and the level its target played at (NULL when the test kept one).
constexpr char kPresetLevel[] = R"sql(
ALTER TABLE trials ADD COLUMN preset TEXT NOT NULL DEFAULT '';
ALTER TABLE trials ADD COLUMN level_db REAL;
)sql";

struct Step {
    std::int64_t version;
    const char* sql;
};

constexpr Step kSteps[] = {{1, kTables},       {2, kLateMisses},        {3, kByMode},
                           {4, kAnswerWindow}, {5, kOctaveTimbreCents}, {6, kPresetLevel}};

static_assert(std::size(kSteps) == kSchemaVersion &&
              kSteps[std::size(kSteps) - 1].version == kSchemaVersion);

} // namespace

std::int64_t CheckOwnership(sqlite3* db) {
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
    return version;
}

void CreateOrUpgradeSchema(sqlite3* db, std::int64_t version) {
    for (const Step& step : kSteps) {
        if (step.version <= version) {
            continue;
        }
        InTransaction(db, [&] {
            // Another trainer may have run the step since the version was read.
            version = CheckOwnership(db);
            if (version >= step.version) {
                return;
            }
            Execute(db, step.sql);
            Execute(db, ("PRAGMA user_version = " + std::to_string(step.version)).c_str());
            version = step.version;
        });
    }
}

} // namespace progress
