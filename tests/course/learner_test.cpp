// SPDX-License-Identifier: GPL-3.0-or-later
// Simulated learners taking the course through its weighted draw: who is promoted, exactly
// when, and what the draw puts in front of a learner who confuses two tones.
#include "tests/course/course_run.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <vector>

namespace {

constexpr int kFa = 5;
constexpr int kFaSharp = 6;

class LearnerTest : public ProgressTest {};

// Guessing, or knowing every tone but never within the window, earns no level in 100,000
// questions.
TEST_F(LearnerTest, NoLevelWithoutKnowingTheToneInTime) {
    std::mt19937 guesses(7);
    struct Case {
        const char* what;
        CourseRun::Learner learner;
    };
    const Case cases[] = {
        {"guessing among the 72 buttons",
         [&](int) {
             return CourseRun::Answer{
                 std::uniform_int_distribution<int>(0, kToneCount - 1)(guesses)};
         }},
        {"guessing among the twelve groups at sub-step 1",
         [&](int) {
             return CourseRun::Answer{
                 ToneIndex(std::uniform_int_distribution<int>(0, kToneGroupCount - 1)(guesses), 1)};
         }},
        {"always right, but in 2.1 s",
         [](int target) {
             return CourseRun::Answer{target, 2100};
         }},
        {"never answering in time",
         [](int) {
             return CourseRun::Answer{-1, 2000};
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CourseRun run(kLa, 11, 300);
        int passes = 0;
        for (int question = 0; question < 100000; ++question) {
            passes += run.Ask(each.learner).passed ? 1 : 0;
        }
        EXPECT_EQ(passes, 0);
        EXPECT_EQ(run.course.CurrentLevel().number, 1);
    }
}

// A learner right at 95 % within the window (wrong at every 20th question on each group) is
// promoted at every level exactly when the rule first can hold: each group of the level has its
// 24 questions there and its latest 24 span two days. Days hold 12 questions first, then 40.
TEST_F(LearnerTest, NinetyFivePercentWithinTheWindowIsPromotedAtTheMinimum) {
    std::array<int, kToneGroupCount> askedOfGroup{};
    const CourseRun::Learner learner = [&](int target) {
        const int asked = ++askedOfGroup[ToneGroupOf(target)];
        const int neighbour = target == 0 ? 1 : target - 1;
        return CourseRun::Answer{asked % 20 == 0 ? neighbour : target, 1200};
    };
    CourseRun run(kLa, 3, 40, 12);
    std::vector<std::int64_t> promotions;
    std::vector<std::int64_t> minimums;
    // The days of each group's latest questions at the level.
    std::array<std::deque<std::int64_t>, kToneGroupCount> daysOfGroup;
    while (!run.course.TopPassed() && run.questions < 200000) {
        const course::Level level = run.course.CurrentLevel();
        if (run.Ask(learner).passed) {
            promotions.push_back(run.questions);
        }
        // What the rule needs, counted apart from the course.
        std::deque<std::int64_t>& days = daysOfGroup[ToneGroupOf(run.lastTarget)];
        days.push_back(run.questions - 1 < 12 ? 0 : 1 + (run.questions - 13) / 40);
        if (days.size() > 24) {
            days.pop_front();
        }
        bool enough = true;
        for (int group = 0; group < kToneGroupCount; ++group) {
            const std::deque<std::int64_t>& its = daysOfGroup[group];
            enough =
                enough && (!level.groups[group] || (its.size() == 24 && its.front() != its.back()));
        }
        if (enough) {
            minimums.push_back(run.questions);
            daysOfGroup = {};
        }
    }
    ASSERT_FALSE(promotions.empty());
    EXPECT_EQ(promotions.front(), 24);
    EXPECT_EQ(promotions, minimums);
    EXPECT_EQ(promotions.size(), std::size_t(course::kLevelCount));
    EXPECT_TRUE(run.course.TopPassed());
    EXPECT_EQ(run.course.CurrentLevel().number, course::kLevelCount);
}

// At level 12 (all groups at sub-step 1), a learner who takes Fa for Fa# and Fa# for Fa and is
// right otherwise meets each of the two at least twice as often as any other tone.
TEST_F(LearnerTest, AConfusedPairIsDrawnAtLeastTwiceAsOftenAsTheOtherTones) {
    CourseRun run(kLa, 5, 100);
    const CourseRun::Learner perfect = [](int target) { return CourseRun::Answer{target}; };
    while (run.course.CurrentLevel().number < kToneGroupCount && run.questions < 20000) {
        run.Ask(perfect);
    }
    ASSERT_EQ(run.course.CurrentLevel().number, kToneGroupCount);
    const int fa1 = ToneIndex(kFa, 1);
    const int faSharp1 = ToneIndex(kFaSharp, 1);
    const CourseRun::Learner confuser = [&](int target) {
        return CourseRun::Answer{target == fa1 ? faSharp1 : target == faSharp1 ? fa1 : target};
    };
    std::array<int, kToneCount> met{};
    for (int question = 0; question < 12000; ++question) {
        run.Ask(confuser);
        ++met[run.lastTarget];
    }
    EXPECT_EQ(run.course.CurrentLevel().number, kToneGroupCount);
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (group == kFa || group == kFaSharp) {
            continue;
        }
        const int other = met[ToneIndex(group, 1)];
        EXPECT_GT(other, 0) << "group " << group;
        EXPECT_GE(met[fa1], 2 * other) << "group " << group;
        EXPECT_GE(met[faSharp1], 2 * other) << "group " << group;
    }
}

} // namespace
