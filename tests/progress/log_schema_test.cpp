// SPDX-License-Identifier: GPL-3.0-or-later
// The log's versions: earlier logs brought up step by step, a current one opened beside another
// trainer's write, and a step that fails.
#include "tests/progress/progress_fixture.h"

#include <sqlite3.h>

#include <filesystem>

using namespace progress;

namespace {

// data/progress-v1.sqlite with the given SQL run on it: the shape of an earlier release's log.
void MakeEarlierLog(const std::string& path, const std::string& sql) {
    std::filesystem::copy_file(AUDELO_PROGRESS_TEST_DATA "/progress-v1.sqlite", path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << sql;
}

// The first column of the first row of a query, read on a connection of its own.
std::int64_t ReadNumber(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    const std::int64_t found =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

std::int64_t VersionOf(const std::string& path) {
    return ReadNumber(path, "PRAGMA user_version");
}

bool HasModeIndex(const std::string& path) {
    return ReadNumber(path, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND "
                            "name = 'trials_by_mode'") == 1;
}

std::vector<Trial> RowsOf(TrialLog& log) {
    std::vector<Trial> rows;
    EXPECT_TRUE(log.ForEach(Filter{}, [&](const Trial& trial) {
        rows.push_back(trial);
        return true;
    }));
    return rows;
}

constexpr char kVersion4[] =
    "PRAGMA user_version = 4; CREATE INDEX trials_by_mode ON trials(mode, set_name, session);"
    "ALTER TABLE trials ADD COLUMN answer_window_ms INTEGER NOT NULL DEFAULT 0;";
constexpr char kVersion5Columns[] =
    "PRAGMA user_version = 5; ALTER TABLE trials ADD COLUMN octave INTEGER NOT NULL DEFAULT 4;"
    "ALTER TABLE trials ADD COLUMN timbre TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE trials ADD COLUMN cents REAL;";

TEST_F(ProgressTest, EveryEarlierVersionIsBroughtUpWithItsRows) {
    // Version 2 changed no table, only the number; its releases made the mode index on every
    // open, outside the numbering, so a version-2 log may hold it or not. Rows from before
    // version 4 come back with no answer window (0): they keep the judgement of their late flag.
    // Rows from before version 6 name no preset and no level.
    const struct {
        const char* name;
        std::string sql;
    } cases[] = {
        {"version 1", ""},
        {"version 2 without the mode index", "PRAGMA user_version = 2"},
        {"version 2 with the mode index",
         "PRAGMA user_version = 2; CREATE INDEX trials_by_mode ON trials(mode, set_name, session)"},
        {"version 3",
         "PRAGMA user_version = 3; CREATE INDEX trials_by_mode ON trials(mode, set_name, session)"},
        {"version 4", kVersion4},
        {"version 5", std::string(kVersion4) + kVersion5Columns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".sqlite");
        MakeEarlierLog(path, c.sql);
        {
            auto log = TrialLog::Open(path);
            ASSERT_TRUE(log) << log.error().cause;
            EXPECT_EQ(RowsOf(*log.value()), FixtureTrials());
            EXPECT_EQ(log.value()->StartSession(kNowMs).value(), 3);
        }
        EXPECT_EQ(VersionOf(path), kSchemaVersion);
        EXPECT_TRUE(HasModeIndex(path));
        EXPECT_EQ(ReadNumber(path, "SELECT count(*) FROM trials WHERE preset = '' AND level_db "
                                   "IS NULL"),
                  8);
    }
}

// Opening a current log only reads it: another trainer in the middle of a write does not make
// it wait, even with no busy timeout at all.
TEST_F(ProgressTest, ACurrentLogOpensWhileAnotherTrainerHoldsTheWriteLock) {
    const std::string path = PathOf("progress.sqlite");
    ASSERT_TRUE(OpenLog()->Import(FixtureTrials()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM trials", nullptr, nullptr, nullptr),
              SQLITE_OK);

    const auto log = TrialLog::Open(path, {.busyTimeoutMs = 0});
    ASSERT_TRUE(log) << log.error().cause;
    // It reads what was committed before the other's transaction.
    EXPECT_EQ(log.value()->Count(Filter{}).value(), 8);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Each step commits on its own: a failure in the last one keeps the steps before it and leaves
// the version where they brought it. Here a table holds the name the mode index needs.
TEST_F(ProgressTest, AStepThatFailsLeavesTheVersionOfTheStepsBeforeIt) {
    const std::string path = PathOf("progress.sqlite");
    MakeEarlierLog(path, "CREATE TABLE trials_by_mode(x)");

    const auto log = TrialLog::Open(path);
    ASSERT_FALSE(log);
    EXPECT_EQ(log.error().file, path);
    EXPECT_EQ(log.error().cause, "there is already a table named trials_by_mode");
    EXPECT_EQ(VersionOf(path), 2);
    EXPECT_EQ(ReadNumber(path, "SELECT count(*) FROM trials"), 8);
}

} // namespace
