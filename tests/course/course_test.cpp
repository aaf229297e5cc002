// SPDX-License-Identifier: GPL-3.0-or-later
// The pass rule and the rounds on hand-made rows of level 1 (La 1 alone).
#include "tests/course/course_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLa1 = ToneIndex(kLa, 1);
constexpr int kLa2 = ToneIndex(kLa, 2);

class CourseTest : public ProgressTest {
protected:
    // Adds the questions a string spells, one letter each, all on `day`:
    //   r  right in 800 ms        b  right in exactly 2 s (the window's edge)
    //   s  right in 2001 ms       w  wrong (La 2)
    //   S  right in 2001 ms, timed by a window of 5 s
    //   o  right in 3 s, not late, from before the log kept windows
    //   e  no answer in time      l  right but marked late
    //   a  wrong, then right at the second answer
    //   q  right, in the plain quiz
    // Returns the number of the course's first answer that passed the level, or 0.
    int Feed(const std::string& answers, int day) {
        for (const char letter : answers) {
            const std::int64_t time = kNowMs + day * kDayMs + (clock++) * 1000;
            std::vector<progress::Trial> rows;
            switch (letter) {
            case 'r':
                rows.push_back(CourseRow(kLa1, kLa1, time));
                break;
            case 'b':
                rows.push_back(CourseRow(kLa1, kLa1, time, 2000));
                break;
            case 's':
                rows.push_back(CourseRow(kLa1, kLa1, time, 2001));
                break;
            case 'S':
                rows.push_back(CourseRow(kLa1, kLa1, time, 2001));
                rows.back().answerWindowMs = 5000;
                break;
            case 'o':
                rows.push_back(CourseRow(kLa1, kLa1, time, 3000));
                rows.back().answerWindowMs = 0;
                break;
            case 'w':
                rows.push_back(CourseRow(kLa1, kLa2, time));
                break;
            case 'e':
                rows.push_back(CourseRow(kLa1, -1, time, 2000));
                break;
            case 'l':
                rows.push_back(CourseRow(kLa1, kLa1, time, 500));
                rows.back().late = true;
                break;
            case 'a':
                rows.push_back(CourseRow(kLa1, kLa2, time));
                rows.push_back(CourseRow(kLa1, kLa1, time + 500, 700, 2));
                break;
            case 'q':
                rows.push_back(CourseRow(kLa1, kLa1, time));
                rows.back().mode = progress::TrialMode::Quiz;
                break;
            default:
                ADD_FAILURE() << "no such answer " << letter;
            }
            for (const progress::Trial& row : rows) {
                const course::Step step = AddRow(course, row);
                counted += step.counted ? 1 : 0;
                if (step.passed && passedAt == 0) {
                    passedAt = counted;
                }
            }
        }
        return passedAt;
    }

    course::CCourse course{kLa};
    int clock = 0;
    int counted = 0;
    int passedAt = 0;
};

TEST_F(CourseTest, LevelOnePassesAtNinetyPercentWithinTheWindowOnTwoDays) {
    const std::string twelve(12, 'r');
    struct Case {
        const char* what;
        std::string firstDay;
        std::string secondDay;
        int passedAt; // 0: not passed
    };
    const Case cases[] = {
        {"24 right over two days", twelve, twelve, 24},
        {"23 right", twelve, std::string(11, 'r'), 0},
        {"24 right on one day", twelve + twelve, "", 0},
        {"then one more the next day", twelve + twelve, "r", 25},
        {"the judged 24 on one day, an older answer the day before", "w",
         std::string(24, 'w') + std::string(24, 'r'), 0},
        {"two wrong of 24", "ww" + std::string(10, 'r'), twelve, 24},
        {"three wrong of 24", "www" + std::string(9, 'r'), twelve, 0},
        {"till the third wrong is 25 back", "www" + std::string(9, 'r'), twelve + "r", 25},
        {"right at the window's edge", "bbb" + std::string(9, 'r'), twelve, 24},
        {"right but slower than the window", "sss" + std::string(9, 'r'), twelve, 0},
        {"as slow, within its own longer window", "SSS" + std::string(9, 'r'), twelve, 24},
        {"an old row without a window, not late", "ooo" + std::string(9, 'r'), twelve, 24},
        {"right but late", "lll" + std::string(9, 'r'), twelve, 0},
        {"no answer in time", "eee" + std::string(9, 'r'), twelve, 0},
        {"right only at the second answer", "aaa" + std::string(9, 'r'), twelve, 0},
        {"plain quiz answers do not count", twelve, std::string(11, 'r') + "qqq", 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        course = course::CCourse(kLa);
        clock = counted = passedAt = 0;
        Feed(each.firstDay, 0);
        EXPECT_EQ(Feed(each.secondDay, 1), each.passedAt);
        EXPECT_EQ(course.CurrentLevel().number, each.passedAt > 0 ? 2 : 1);
    }
}

// A level's questions are its own: those of the level below count for nothing after a pass.
TEST_F(CourseTest, AFreshLevelStartsItsCountAndDaysAnew) {
    ASSERT_EQ(Feed(std::string(12, 'r'), 0), 0);
    ASSERT_EQ(Feed(std::string(12, 'r'), 1), 24);
    const int solSharp1 = ToneIndex(kLa - 1, 1);
    ASSERT_EQ(course.CurrentLevel().tones, (std::vector<int>{solSharp1, kLa1}));
    // 24 more of each group, on one day: not passed, whatever came before.
    for (int question = 0; question < 24; ++question) {
        for (const int tone : {kLa1, solSharp1}) {
            EXPECT_FALSE(
                AddRow(course, CourseRow(tone, tone, kNowMs + kDayMs + 100000 + question)).passed);
        }
    }
    // Each group's own 24 must span two days: La 1's next day leaves Sol# 1's on one.
    EXPECT_FALSE(AddRow(course, CourseRow(kLa1, kLa1, kNowMs + 2 * kDayMs)).passed);
    EXPECT_TRUE(AddRow(course, CourseRow(solSharp1, solSharp1, kNowMs + 2 * kDayMs + 1000)).passed);
    EXPECT_EQ(course.CurrentLevel().number, 3);
}

// At level 2 the rule is read group by group: one group's days say nothing of the other's.
TEST_F(CourseTest, EachGroupsTwentyFourSpanTwoDaysOfTheirOwn) {
    const int solSharp1 = ToneIndex(kLa - 1, 1);
    struct Answers {
        int tone;
        int day; // after the two days of level 1
        int count;
    };
    struct Case {
        const char* what;
        std::vector<Answers> answers;
        bool passed; // at the last answer
    };
    const Case cases[] = {
        {"La on one day, then Sol# over two later days",
         {{kLa1, 2, 24}, {solSharp1, 3, 12}, {solSharp1, 4, 12}},
         false},
        {"La over two days, then Sol# on one later day",
         {{kLa1, 2, 12}, {kLa1, 3, 12}, {solSharp1, 4, 24}},
         false},
        {"each on a day of its own", {{kLa1, 2, 24}, {solSharp1, 3, 24}}, false},
        {"each over the same two days",
         {{kLa1, 2, 12}, {solSharp1, 2, 12}, {kLa1, 3, 12}, {solSharp1, 3, 12}},
         true},
        {"each over two days of its own",
         {{kLa1, 2, 12}, {kLa1, 3, 12}, {solSharp1, 4, 12}, {solSharp1, 5, 12}},
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        course = course::CCourse(kLa);
        clock = counted = passedAt = 0;
        Feed(std::string(12, 'r'), 0);
        ASSERT_EQ(Feed(std::string(12, 'r'), 1), 24);
        course::Step last;
        for (const Answers& answers : each.answers) {
            for (int question = 0; question < answers.count; ++question) {
                last = AddRow(course, CourseRow(answers.tone, answers.tone,
                                                kNowMs + answers.day * kDayMs + (clock++) * 1000));
            }
        }
        EXPECT_EQ(last.passed, each.passed);
        EXPECT_EQ(course.CurrentLevel().number, each.passed ? 3 : 2);
    }
}

// The days are those of the learner's calendar. In New York, 24 answers on either side of UTC's
// midnight fall on one evening; 24 on either side of local midnight fall on two days.
TEST_F(CourseTest, ItsDaysAreLocalDays) {
    const NewYorkTime zone;
    struct Case {
        const char* what;
        std::int64_t firstTwelve;
        std::int64_t lastTwelve;
        bool passed;
    };
    const Case cases[] = {
        {"18:00 and 20:00, 23:00 and 01:00 in UTC", LocalTimeMs(2026, 12, 15, 18, 0),
         LocalTimeMs(2026, 12, 15, 20, 0), false},
        {"23:00 and 00:30, 04:00 and 05:30 of one day in UTC", LocalTimeMs(2026, 12, 15, 23, 0),
         LocalTimeMs(2026, 12, 16, 0, 30), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        course = course::CCourse(kLa);
        course::Step last;
        for (const std::int64_t from : {each.firstTwelve, each.lastTwelve}) {
            for (int question = 0; question < 12; ++question) {
                last = AddRow(course, CourseRow(kLa1, kLa1, from + question * 1000));
            }
        }
        EXPECT_EQ(last.passed, each.passed);
    }
}

// The first row's group starts the course, whatever the start was before.
TEST_F(CourseTest, TheFirstRowChoosesTheStart) {
    course = course::CCourse(kLa);
    EXPECT_FALSE(course.HasRows());
    AddRow(course, CourseRow(ToneIndex(2, 1), ToneIndex(2, 1), kNowMs));
    EXPECT_EQ(course.StartGroup(), 2);
    EXPECT_EQ(course.CurrentLevel().tones, std::vector<int>{ToneIndex(2, 1)});
    // A tone outside the pool is not a question of the level.
    AddRow(course, CourseRow(kLa1, kLa1, kNowMs + 1000));
    EXPECT_EQ(course.StartGroup(), 2);
}

TEST_F(CourseTest, RoundsOfTwentyFourAlternateFeedbackAndCountRightFirstAnswers) {
    EXPECT_TRUE(course.NextRoundGivesFeedback());
    EXPECT_EQ(course.AnsweredInRound(), 0);
    Feed(std::string(23, 'r'), 0);
    EXPECT_TRUE(course.NextRoundGivesFeedback());
    EXPECT_EQ(course.AnsweredInRound(), 23);
    Feed("a", 0); // two rows, one question
    EXPECT_EQ(course.AnsweredInRound(), 24);
    EXPECT_EQ(course.RightInRound(), 23);
    EXPECT_FALSE(course.NextRoundGivesFeedback());
    Feed("wes" + std::string(20, 'r'), 1);
    EXPECT_EQ(course.AnsweredInRound(), 23);
    EXPECT_EQ(course.RightInRound(), 20);
    EXPECT_FALSE(course.NextRoundGivesFeedback());
    Feed("r", 1);
    EXPECT_EQ(course.RightInRound(), 21);
    EXPECT_TRUE(course.NextRoundGivesFeedback());
    Feed("r", 1);
    EXPECT_EQ(course.AnsweredInRound(), 1);
    EXPECT_EQ(course.RightInRound(), 1);
}

} // namespace
