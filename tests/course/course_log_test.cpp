// SPDX-License-Identifier: GPL-3.0-or-later
// The course's level comes back from the rows of a real log file: after a restart, and in
// another log that imported an export of them.
#include "core/course/course_log.h"
#include "core/progress/trial_csv.h"
#include "tests/course/course_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace {

class CourseLogTest : public ProgressTest {
protected:
    // The course `log` gives, started from Do when it has no course rows.
    course::CCourse Load(progress::TrialLog& log) {
        auto loaded = course::LoadCourse(log, 0);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().cause);
        return loaded ? loaded.value() : course::CCourse(0);
    }
};

TEST_F(CourseLogTest, TheLevelSurvivesARestartAndAnImport) {
    // From Sol#, right but for every 25th question, 30 a day; plain quiz rows in between.
    CourseRun run(kLa - 1, 9, 30);
    int asked = 0;
    for (int question = 0; question < 900; ++question) {
        run.Ask([&](int target) {
            if (++asked % 25 != 0) {
                return CourseRun::Answer{target};
            }
            // Every other miss is a late one, kept with no tone answered.
            return asked % 50 == 0 ? CourseRun::Answer{-1, 2000} : CourseRun::Answer{0};
        });
    }
    const course::CCourse& taken = run.course;
    ASSERT_GT(taken.CurrentLevel().number, 3);
    {
        auto log = OpenLog();
        ASSERT_TRUE(log);
        EXPECT_EQ(Load(*log).CurrentLevel().number, 1);
        std::vector<progress::Trial> rows;
        for (progress::Trial row : run.rows) {
            rows.push_back(row);
            row.mode = progress::TrialMode::Quiz;
            row.correct = false;
            row.timeMs += 1;
            rows.push_back(row);
        }
        // The last one as the trainer writes it, the others in one transaction for speed.
        const progress::Trial last = rows.back();
        rows.pop_back();
        ASSERT_TRUE(log->Import(rows).ok());
        ASSERT_TRUE(log->Append(last).ok());
    }
    auto reopened = OpenLog();
    ASSERT_TRUE(reopened);
    const auto same = [&](const course::CCourse& loaded) {
        EXPECT_EQ(loaded.StartGroup(), kLa - 1);
        EXPECT_EQ(loaded.CurrentLevel().number, taken.CurrentLevel().number);
        EXPECT_EQ(loaded.Weights(), taken.Weights());
        EXPECT_EQ(loaded.AnsweredInRound(), taken.AnsweredInRound());
        EXPECT_EQ(loaded.NextRoundGivesFeedback(), taken.NextRoundGivesFeedback());
    };
    same(Load(*reopened));

    std::FILE* out = std::fopen(PathOf("export.csv").c_str(), "wb");
    ASSERT_NE(out, nullptr) << errno;
    ASSERT_TRUE(progress::ExportTrialsCsv(*reopened, {}, out, "export.csv").ok());
    ASSERT_EQ(std::fclose(out), 0);
    auto other = OpenLog("other.sqlite");
    ASSERT_TRUE(other);
    ASSERT_TRUE(progress::ImportTrialsCsv(*other, PathOf("export.csv")).ok());
    same(Load(*other));
}

// The days are those kept with the rows, the learner's days as they answered: a trainer started
// in another zone later neither passes nor fails the level with them. 24 right answers from
// 04:40 to 05:18 UTC fall on one day in UTC and on two in New York (23:40 to 00:18).
TEST_F(CourseLogTest, ItsDaysAreThoseKeptWithTheRowsWhateverTheZoneNow) {
    struct Case {
        const char* what;
        bool writtenInNewYork;
        int level;
    };
    for (const Case& c : {Case{"answered in UTC, read in New York", false, 1},
                          Case{"answered in New York, read in UTC", true, 2}}) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.writtenInNewYork ? "new-york" : "utc") + ".sqlite";
        {
            std::optional<NewYorkTime> zone;
            if (c.writtenInNewYork) {
                zone.emplace();
            }
            auto log = OpenLog(name);
            ASSERT_TRUE(log);
            const std::int64_t first = *progress::ParseUtcTime("2026-12-16T04:40:00.000Z");
            for (int question = 0; question < 24; ++question) {
                const int la1 = ToneIndex(kLa, 1);
                ASSERT_TRUE(log->Append(CourseRow(la1, la1, first + question * 100000)).ok());
            }
        }
        std::optional<NewYorkTime> zone;
        if (!c.writtenInNewYork) {
            zone.emplace();
        }
        auto log = OpenLog(name);
        ASSERT_TRUE(log);
        EXPECT_EQ(Load(*log).CurrentLevel().number, c.level);
    }
}

// The course goes by the order the rows were written: a clock set back, so that later answers
// carry earlier times, neither changes where the course started nor undoes a level passed.
TEST_F(CourseLogTest, AClockSetBackChangesNeitherTheStartNorTheLevel) {
    const int la1 = ToneIndex(kLa, 1);
    const int solSharp1 = ToneIndex(kLa - 1, 1);
    {
        auto log = OpenLog("start.sqlite");
        ASSERT_TRUE(log);
        ASSERT_TRUE(log->Append(CourseRow(solSharp1, solSharp1, kNowMs)).ok());
        ASSERT_TRUE(log->Append(CourseRow(la1, la1, kNowMs - 3600000)).ok());
        EXPECT_EQ(Load(*log).StartGroup(), kLa - 1);
    }
    auto log = OpenLog("level.sqlite");
    ASSERT_TRUE(log);
    for (const std::int64_t day : {0, 1}) {
        for (int question = 0; question < 12; ++question) {
            ASSERT_TRUE(log->Append(CourseRow(la1, la1, kNowMs + day * kDayMs + question * 1000)));
        }
    }
    ASSERT_EQ(Load(*log).CurrentLevel().number, 2);
    // Three wrong answers at level 2, their clock back amid the first day's answers.
    for (int question = 0; question < 3; ++question) {
        ASSERT_TRUE(log->Append(CourseRow(la1, ToneIndex(kLa, 2), kNowMs + 5500 + question)));
    }
    EXPECT_EQ(Load(*log).CurrentLevel().number, 2);
}

} // namespace
