// SPDX-License-Identifier: GPL-3.0-or-later
// The course's level comes back from the rows of a real log file: after a restart, and in
// another log that imported an export of them.
#include "core/course/course_log.h"
#include "core/progress/trial_csv.h"
#include "tests/course/course_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

namespace {

class CourseLogTest : public ProgressTest {
protected:
    // The course `log` gives, started from Do when it has no course rows.
    course::CCourse Load(progress::TrialLog& log) {
        auto loaded = course::LoadCourse(log, 0, course::kDefaultAnswerWindow);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().cause);
        return loaded ? loaded.value() : course::CCourse(0, course::kDefaultAnswerWindow);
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

} // namespace
