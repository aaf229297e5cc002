// SPDX-License-Identifier: GPL-3.0-or-later
// The log as a file: failures as values, two writers at once, a killed writer, forgetting.
#include "tests/progress/progress_fixture.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace progress;

namespace {

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty string rather
// than an error, so a file that does not exist compares equal before and after.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the next line can already open the file.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A right, in-time answer of la4 to la4, from which the tests change only the fields they are
// about. The session comes first here, while Row takes the time first.
Trial Answer(std::int64_t session, std::int64_t timeMs) {
    return Row(timeMs, session, "piano", "quiz", "la4", "la4", 1, true, 900, false);
}

TEST_F(ProgressTest, RowsComeBackAsTheyWereAppended) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // Both sessions start at the same instant, so their order has to come from the log's numbering
    // and not from the clock.
    const std::int64_t first = log->StartSession(kNowMs).value();
    const std::int64_t second = log->StartSession(kNowMs).value();
    EXPECT_GT(second, first);
    // Differs from the plain answer in lateness, attempt, answer and correctness, so a column that
    // was dropped or swapped would show in the comparison.
    Trial late = Answer(second, kNowMs + 1);
    late.late = true;
    late.attempt = 3;
    late.answer = ToneOfStem("sol#2");
    late.correct = false;
    ASSERT_TRUE(log->Append(Answer(first, kNowMs)));
    ASSERT_TRUE(log->Append(late));

    std::vector<Trial> rows;
    ASSERT_TRUE(log->ForEach(Filter{}, [&](const Trial& trial) {
        rows.push_back(trial);
        return true;
    }));
    EXPECT_EQ(rows, (std::vector<Trial>{Answer(first, kNowMs), late}));

    // Only the rows of one mode, of one set.
    Trial test = Answer(second, kNowMs + 2);
    test.mode = TrialMode::Assessment;
    Trial otherSet = test;
    otherSet.set = "harp";
    ASSERT_TRUE(log->Append(test));
    ASSERT_TRUE(log->Append(otherSet));
    rows.clear();
    // Each condition has rows to keep out: without the mode the first two piano rows would match
    // as well, and without the set the harp row would.
    Filter testRows;
    testRows.mode = TrialMode::Assessment;
    testRows.set = "piano";
    ASSERT_TRUE(log->ForEach(testRows, [&](const Trial& trial) {
        rows.push_back(trial);
        return true;
    }));
    EXPECT_EQ(rows, std::vector<Trial>{test});
}

// The columns keep the words and stems earlier releases wrote and read, whatever form a trial
// takes in memory; a row of a mode this release does not know fails the read with its word.
TEST_F(ProgressTest, RowsKeepTheLogsWordsAndStems) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    Trial course = Answer(1, kNowMs);
    course.mode = TrialMode::Course;
    course.target = Tone{1, 6};
    course.answer = Tone{2, 1};
    course.correct = false;
    Trial lateMiss = Answer(1, kNowMs + 1);
    lateMiss.mode = TrialMode::Assessment;
    lateMiss.answer.reset();
    lateMiss.correct = false;
    lateMiss.late = true;
    ASSERT_TRUE(log->Append(course));
    ASSERT_TRUE(log->Append(lateMiss));
    ASSERT_TRUE(log->Append(Answer(1, kNowMs + 2)));

    // A second connection reads the raw columns, since ForEach would turn them back into a Trial
    // and hide what is stored.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(log->Path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    // In SQL, joining anything with NULL gives NULL, so this also requires that a missing answer
    // be stored as text and not as NULL.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT mode || ' ' || target || ' ' || answer || ' ' || "
                                 "target_group || ' ' || target_tone || ' ' || answer_tone "
                                 "FROM trials ORDER BY time_ms",
                                 -1, &select, nullptr),
              SQLITE_OK);
    std::vector<std::string> columns;
    while (sqlite3_step(select) == SQLITE_ROW) {
        // The text belongs to SQLite and lasts only until the next step, so it is copied into a
        // string here.
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    }
    // A connection with an unfinalized statement refuses to close, so the statement has to go
    // before sqlite3_close below.
    sqlite3_finalize(select);
    // The tone numbers follow six times the first Tone member plus the second minus one: Tone{1,
    // 6} gives 6 + 5 = 11, Tone{2, 1} gives 12, and la4 in group 9 gives 54 + 3 = 57. A missing
    // answer is empty text and -1, hence the two spaces after la4 in the second row.
    EXPECT_EQ(columns, (std::vector<std::string>{"course do#6 re1 1 11 12", "test la4  9 57 -1",
                                                 "quiz la4 la4 9 57 57"}));

    // Copies one good row and changes its mode to a word that no TrialMode value stands for. It
    // takes plain SQL to plant, because Append accepts only a Trial.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO trials SELECT time_ms + 10, day, session, set_name, "
                           "'drill', target, answer, target_group, target_tone, answer_tone, "
                           "attempt, correct, reaction_ms, late, answer_window_ms, octave, timbre, "
                           "cents, preset, level_db FROM trials "
                           "LIMIT 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The good rows are still in the log, yet the read as a whole has to fail: an unknown mode is
    // reported, not skipped over.
    const Status read = log->ForEach(Filter{}, [](const Trial&) { return true; });
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().cause.find("'drill'"), std::string::npos) << read.error().cause;
}

TEST_F(ProgressTest, ForgetDeletesEveryRowButNeverReusesASession) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Import(FixtureTrials()));
    // Each name comes once, in sorted order, however many rows it has. The comma and the quotes in
    // the first one must come back untouched.
    EXPECT_EQ(log->Sets().value(), (std::vector<std::string>{"my, \"own\" flute", "piano"}));
    // After this no trial row is left to count sessions from, so the next number has to rest on
    // something that forgetting keeps.
    ASSERT_TRUE(log->Forget());
    EXPECT_EQ(log->Count(Filter{}).value(), 0);
    EXPECT_TRUE(log->Sets().value().empty());
    // The imported sessions 1 and 2 stay taken.
    EXPECT_EQ(log->StartSession(kNowMs).value(), 3);
}

TEST_F(ProgressTest, RowsThatCannotBeRightAreRefused) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // Each trial below breaks one rule. The tone ranges matter because of the numbering: Tone{0,
    // 7} would come to 0 + 6 = 6, which is also the number of Tone{1, 1}, so the stored number
    // could not tell them apart.
    Trial badTarget = Answer(1, kNowMs);
    badTarget.target = Tone{0, 7};
    Trial badAnswer = Answer(1, kNowMs);
    badAnswer.answer = Tone{12, 1};
    Trial noSet = Answer(1, kNowMs);
    noSet.set.clear();
    // An empty answer is a late miss only: late, and not right.
    Trial emptyInTime = Answer(1, kNowMs);
    emptyInTime.answer.reset();
    emptyInTime.correct = false;
    // The trial keeps the correct flag set by Answer, so it is late as an empty answer must be,
    // but claims to be right.
    Trial emptyRight = Answer(1, kNowMs);
    emptyRight.answer.reset();
    emptyRight.late = true;
    for (const Trial& trial : {badTarget, badAnswer, noSet, emptyInTime, emptyRight}) {
        const Status appended = log->Append(trial);
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.error().file, log->Path());
        EXPECT_NE(appended.error().cause.find("row not kept"), std::string::npos);
    }
    // A refusal must leave nothing behind, not even part of a row.
    EXPECT_EQ(log->Count(Filter{}).value(), 0);
}

// Whatever session numbers a log holds (a row planted by hand, or imported by a release that
// did not bound them), it goes on giving new ones, each never given before.
TEST_F(ProgressTest, NoStoredSessionStopsTheLogFromStartingSessions) {
    // The expected numbers follow two rules. While the largest stored number is below
    // kMostSession, the next is one above it; otherwise it is the lowest free one. So {1, 3,
    // kMostSession} gives 2 and then 4, filling the gaps, while {kMostSession - 1} first gives
    // kMostSession and only then falls back to 1.
    const struct {
        const char* name;
        std::vector<std::int64_t> planted;
        std::vector<std::int64_t> next;
    } cases[] = {
        {"the largest number alone", {9223372036854775807}, {1, 2}},
        {"the largest number above others", {1, 2, 9223372036854775807}, {3, 4}},
        {"one below the largest", {9223372036854775806}, {1, 2}},
        {"the bound of a row's", {kMostSession}, {1, 2}},
        {"a gap below the bound", {1, 3, kMostSession}, {2, 4}},
        {"one below the bound", {kMostSession - 1}, {kMostSession, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a file of its own, so the sessions of one cannot shift the numbers of the
        // next.
        const std::string name = std::string(c.name) + ".sqlite";
        { ASSERT_TRUE(OpenLog(name)); }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(PathOf(name).c_str(), &db), SQLITE_OK);
        for (const std::int64_t session : c.planted) {
            const std::string insert =
                "INSERT INTO sessions(id, started_ms) VALUES(" + std::to_string(session) + ", 0)";
            ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
        auto log = OpenLog(name);
        ASSERT_TRUE(log);
        for (const std::int64_t expected : c.next) {
            const auto session = log->StartSession(kNowMs);
            ASSERT_TRUE(session) << session.error().cause;
            EXPECT_EQ(session.value(), expected);
            // A session that can be answered in.
            EXPECT_TRUE(log->Append(Answer(session.value(), kNowMs)));
        }
    }
}

// A log of the release before late misses (version 1, the eight fixture rows) is brought to
// the current version in place with every row, then takes late misses. While another process holds
// the write lock the upgrade fails whole, and the file stays a version-1 log.
TEST_F(ProgressTest, AnEarlierReleasesLogIsUpgradedInPlaceWithEveryRow) {
    const std::string path = PathOf("progress.sqlite");
    // The test works on a copy, because the upgrade rewrites the file it opens. The name is the
    // one OpenLog uses when given none.
    std::filesystem::copy_file(AUDELO_PROGRESS_TEST_DATA "/progress-v1.sqlite", path);
    // Asks the file itself through a short-lived read-only connection, so that looking at the
    // version can neither create nor change the log. It gives -1 if the version cannot be read.
    const auto version = [&path] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
        const int found =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return found;
    };
    ASSERT_EQ(version(), 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, though nothing is written. A plain BEGIN would
    // hold no lock yet, and the upgrade would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto locked = TrialLog::Open(path, {.busyTimeoutMs = 100});
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error().cause, "database is locked");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(version(), 1);

    auto log = OpenLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(version(), kSchemaVersion);
    std::vector<Trial> rows;
    ASSERT_TRUE(log->ForEach(Filter{}, [&](const Trial& trial) {
        rows.push_back(trial);
        return true;
    }));
    EXPECT_EQ(rows, FixtureTrials());

    ASSERT_TRUE(log->Import(LateMissTrials()));
    std::vector<Trial> late;
    // Session 3 is that of the imported late misses, so this filter must leave out all the
    // upgraded rows.
    ASSERT_TRUE(log->ForEach(MakeFilter(Period::Session, kNowMs, 3), [&](const Trial& trial) {
        late.push_back(trial);
        return true;
    }));
    EXPECT_EQ(late, LateMissTrials());
    // An import takes the session numbers of its rows: 3 came in with the late misses, so the next
    // one is 4.
    EXPECT_EQ(log->StartSession(kNowMs).value(), 4);
    // Opened again, the upgraded log is left as it is.
    log.reset();
    // The eight upgraded rows and the six late misses. Starting a session adds no trial row.
    EXPECT_EQ(OpenLog()->Count(Filter{}).value(), 14);
    EXPECT_EQ(version(), kSchemaVersion);
}

TEST_F(ProgressTest, FilesThatCannotBeALogAreRefusedAndLeftAlone) {
    const std::string garbage(5000, 'x');
    WriteFile(PathOf("garbage.sqlite"), garbage);
    // A plain file stands where the log's folder would have to be, so the folder can be neither
    // found nor created.
    WriteFile(PathOf("a-file"), "not a folder");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(PathOf("newer.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(sqlite3_open(PathOf("other.sqlite").c_str(), &db), SQLITE_OK);
        // The version of this file is still 0, as in a brand-new database, so only the foreign
        // table shows that it is not an empty file to be turned into a log.
        sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {PathOf("garbage.sqlite"), "file is not a database"},
        {PathOf("a-file/progress.sqlite"), "cannot create its folder"},
        {PathOf("newer.sqlite"), "made by a newer release (log version 99)"},
        {PathOf("other.sqlite"), "a database of another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // For the path below a-file there is nothing to read, so both readings are empty and the
        // comparison still holds.
        const std::string before = ReadFile(c.path);
        const auto opened = TrialLog::Open(c.path);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().file, c.path);
        EXPECT_NE(opened.error().cause.find(c.cause), std::string::npos) << opened.error().cause;
        // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
        EXPECT_TRUE(ReadFile(c.path) == before) << "the file was changed";
        // SQLite keeps its write-ahead log in a file of this name; a refused file must not have
        // one left beside it.
        EXPECT_FALSE(std::filesystem::exists(c.path + "-wal"));
    }
    // Compares with the bytes held in memory, which also proves that the garbage was really on
    // disk during the loop.
    EXPECT_TRUE(ReadFile(PathOf("garbage.sqlite")) == garbage);
}

TEST_F(ProgressTest, ALockHeldPastTheTimeoutFailsWithItsCause) {
    // A short wait keeps the test quick: the lock below is not released until the append has given
    // up.
    auto log = TrialLog::Open(PathOf("progress.sqlite"), {.busyTimeoutMs = 200});
    ASSERT_TRUE(log);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PathOf("progress.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const Status appended = log.value()->Append(Answer(1, kNowMs));
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().cause, "database is locked");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is gone the log works again.
    EXPECT_TRUE(log.value()->Append(Answer(1, kNowMs)));
}

TEST_F(ProgressTest, TwoProcessesLoggingAtOnceBothKeepEveryRow) {
    constexpr int kRows = 200;
    const std::string path = PathOf("progress.sqlite");
    // Runs in both processes, and each opens a connection of its own after the fork, since an
    // SQLite connection must not be carried across one. The return value becomes the child's exit
    // status: 1 for a failed open, 2 for a failed append.
    const auto writer = [&](std::int64_t session) {
        // A writer that fails says why, so that a failure names its cause.
        auto log = TrialLog::Open(path);
        if (!log) {
            std::fprintf(stderr, "writer %lld cannot open: %s\n", static_cast<long long>(session),
                         log.error().cause.c_str());
            return 1;
        }
        for (int i = 0; i < kRows; ++i) {
            if (const Status appended = log.value()->Append(Answer(session, kNowMs + i));
                !appended) {
                std::fprintf(stderr, "writer %lld cannot append: %s\n",
                             static_cast<long long>(session), appended.error().cause.c_str());
                return 2;
            }
        }
        return 0;
    };
    const pid_t other = fork();
    if (other == 0) {
        // The child leaves by _exit, so it neither goes on with the test nor runs the fixture's
        // cleanup on files the parent still uses.
        _exit(writer(1));
    }
    // A check that does not return early, so the child is waited for even when this writer fails.
    EXPECT_EQ(writer(2), 0);
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Both writers use the same times and differ only in session, so 400 rows also means that
    // equal times do not replace each other.
    EXPECT_EQ(OpenLog()->Count(Filter{}).value(), 2 * kRows);
}

// Two trainers creating the log at the same moment: the switch of a new file to a write-ahead
// log needs a lock SQLite does not wait for, so it is tried again within the busy wait.
TEST_F(ProgressTest, TwoConnectionsCreatingTheLogAtOnceBothOpenIt) {
    constexpr int kRounds = 150;
    // The race exists only while a file is being created, so every round takes a new one, and many
    // rounds make it likely that the two really meet.
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = PathOf("round" + std::to_string(round) + ".sqlite");
        std::atomic<int> ready{0};
        std::array<std::string, 2> causes;
        // Each thread counts itself in and spins until the other has too, so both call Open as
        // nearly together as possible. Each writes only its own slot of causes, which therefore
        // needs no lock.
        const auto open = [&](std::size_t which) {
            ++ready;
            while (ready < 2) {
            }
            const auto log = TrialLog::Open(path);
            causes[which] = log ? "" : log.error().cause;
        };
        std::thread other(open, 0);
        open(1);
        other.join();
        // Comes after the join because a failed ASSERT returns at once, and destroying a thread
        // not yet joined ends the whole program.
        ASSERT_EQ(causes, (std::array<std::string, 2>{})) << "round " << round;
    }
}

TEST_F(ProgressTest, AKilledWriterLosesNoRowItHadAppended) {
    const std::string path = PathOf("progress.sqlite");
    // The child sends one byte for each append that has returned, so the parent counts only rows
    // the log has already reported as kept.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        auto log = TrialLog::Open(path);
        // The loop has no end of its own: the child writes until it is killed. If the log did not
        // open, the body never runs and the child exits with 1.
        for (int i = 0; log; ++i) {
            if (!log.value()->Append(Answer(1, kNowMs + i))) {
                _exit(1);
            }
            const char appended = 1;
            if (write(pipeEnds[1], &appended, 1) != 1) {
                _exit(1);
            }
        }
        _exit(1);
    }
    // With its own copy of the write end closed, the parent's read returns 0 if the child dies
    // early; otherwise it would wait for ever.
    close(pipeEnds[1]);
    int acknowledged = 0;
    char byte = 0;
    while (acknowledged < 100 && read(pipeEnds[0], &byte, 1) == 1) {
        ++acknowledged;
    }
    // SIGKILL cannot be caught, so no destructor runs and SQLite never closes the log. The wait
    // after it makes sure the child and its file locks are gone before the log is opened again.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);

    // Checked only now, so that a short count does not leave the child running or unreaped.
    ASSERT_EQ(acknowledged, 100);
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // Every acknowledged row is there; one more may have been committed before the kill.
    EXPECT_GE(log->Count(Filter{}).value(), acknowledged);
    EXPECT_LE(log->Count(Filter{}).value(), acknowledged + 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The row callback of sqlite3_exec: it keeps the first column in the string passed as out, and
    // returns 0 because any other value would stop the query. For a sound database the check gives
    // a single row, "ok".
    const auto check = [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0];
        return 0;
    };
    std::string integrity;
    sqlite3_exec(db, "PRAGMA integrity_check", check, &integrity, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(integrity, "ok");
}

TEST_F(ProgressTest, AFullDiskAndAReadOnlyFolderFailWithTheirCause) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string folder = PathOf("small");
    const std::string path = folder + "/progress.sqlite";
    // Lies outside the small folder, so the child can still write its findings when that disk is
    // full and the parent can read them afterwards.
    const std::string causes = PathOf("causes");
    std::filesystem::create_directory(folder);
    const pid_t child = ForkWithTmpfsAt(folder, "1m");
    if (child == 0) {
        std::ofstream out(causes);
        std::int64_t appended = 0;
        {
            // The log lives in a block of its own so that it is closed before the remount: a file
            // system with a file open for writing cannot be made read-only.
            auto log = TrialLog::Open(path);
            if (!log) {
                _exit(4);
            }
            // The limit only keeps the loop from running for ever; a 1 MB disk is expected to fill
            // long before it.
            for (; appended < 100000; ++appended) {
                const Status status = log.value()->Append(Answer(1, kNowMs + appended));
                if (!status) {
                    out << status.error().cause << "\n";
                    break;
                }
            }
        }
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m") != 0) {
            _exit(5);
        }
        const auto readOnly = TrialLog::Open(path);
        out << (readOnly ? std::string("opened") : readOnly.error().cause) << "\n";
        out << appended << "\n";
        out.close(); // _exit runs no destructor
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child's code above exits with 0, 4 or 5, so 3 can only come from ForkWithTmpfsAt, before
    // that code was reached.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "this machine lets no process mount a tmpfs";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(causes);
    std::string full, readOnly;
    std::int64_t appended = 0;
    // Read in the order the child wrote them: the cause of the failed append, that of the failed
    // open, then the number of rows kept.
    std::getline(in, full);
    std::getline(in, readOnly);
    in >> appended;
    EXPECT_EQ(full, "database or disk is full");
    EXPECT_EQ(readOnly, "attempt to write a readonly database");
    EXPECT_GT(appended, 0); // the disk filled up only after some rows
}

} // namespace
