// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/assessment.h"
#include "wave/wave_reader.h"
#include "window/assessment_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// Checks an assessment from its question plan through scoring to the results read back from the
// progress log, and also the noise file written for it. A plan is a list of target tone indices;
// each is paired with an answer index, or -1 for none, and a reaction time, and Assess turns the
// list into figures. RowsOf writes such a list as log rows, so the figures computed through
// AnswersOfRows and AssessmentsOfRows can be held against those computed directly. Random plans
// and learners come from fixed seeds, so a failing seed can be run again.
int Tone(int group, int subStep = 1) {
    return ToneIndex(group, subStep);
}

// Every group three times at sub-step 1, successive groups four semitones or more apart.
void ExpectValidPlan(const std::vector<int>& plan) {
    // The size must hold first: an empty plan would otherwise pass the per-question loop
    // unchecked.
    ASSERT_EQ(plan.size(), static_cast<std::size_t>(kAssessmentQuestions));
    std::array<int, kToneGroupCount> times{};
    for (std::size_t question = 0; question < plan.size(); ++question) {
        ASSERT_EQ(SubStepOf(plan[question]), 1) << "question " << question;
        ++times[ToneGroupOf(plan[question])];
        if (question > 0) {
            // The gap is taken on plain group numbers, so Do (0) after Si (11) counts as 11 here,
            // not as the 1 that GroupDistance gives round the octave.
            ASSERT_GE(std::abs(ToneGroupOf(plan[question]) - ToneGroupOf(plan[question - 1])), 4)
                << "questions " << question - 1 << " and " << question;
        }
    }
    for (int group = 0; group < kToneGroupCount; ++group) {
        EXPECT_EQ(times[group], kAssessmentRounds) << "group " << group;
    }
}

TEST(AssessmentPlan, EverySeedGivesAValidPlanAndTheSeedsGiveDifferentOnes) {
    std::set<std::vector<int>> plans;
    std::set<int> firstGroups;
    constexpr unsigned kSeeds = 2000;
    for (unsigned seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<int> plan = AssessmentPlan(FairDraw(seed));
        ExpectValidPlan(plan);
        // A failed ASSERT in the helper leaves only the helper. Stopping here keeps a bad plan
        // from repeating its failure for each later seed, and keeps front() off an empty plan.
        if (HasFatalFailure()) {
            return;
        }
        plans.insert(plan);
        firstGroups.insert(ToneGroupOf(plan.front()));
    }
    // A set drops duplicates, so a size of 2000 means that no two seeds share a plan; the next
    // check means that each group opens at least one of them.
    EXPECT_EQ(plans.size(), kSeeds);
    EXPECT_EQ(firstGroups.size(), static_cast<std::size_t>(kToneGroupCount));
}

// A draw that lets no search finish, or none at all, still gives a plan that keeps the rule.
TEST(AssessmentPlan, StubbornDrawsAndNoSearchStillGiveAValidPlan) {
    // A draw gets the pool's size and returns a place in it. The last one breaks that contract:
    // for a pool of 5 it returns 38, which the plan must survive.
    const std::vector<std::pair<const char*, PoolDraw>> draws{
        {"always the first", [](int) { return 0; }},
        {"always the last", [](int size) { return size - 1; }},
        {"out of range", [](int size) { return size * 7 + 3; }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        ExpectValidPlan(AssessmentPlan(draw));
    }
    SCOPED_TRACE("no search");
    ExpectValidPlan(AssessmentPlan(FairDraw(1), 0));
}

TEST(AssessmentScoring, CreditByGroupDistanceRoundTheOctave) {
    struct Case {
        const char* name;
        int target;
        int answer;
        double credit;
        // The -1 in the "no answer" case is only a filler: the loop asks for a distance only where
        // there is an answer.
        int semitones;
    };
    const int la = 9;
    const int si = 11;
    const Case cases[] = {
        {"exact", Tone(la), Tone(la), 1.0, 0},
        {"exact group, other sub-step", Tone(la), Tone(la, 6), 1.0, 0},
        {"semitone above", Tone(la), Tone(la + 1), 0.75, 1},
        {"semitone below, top sub-step", Tone(la), Tone(la - 1, 6), 0.75, 1},
        {"Do answered for Si", Tone(si), Tone(0), 0.75, 1},
        {"Si answered for Do", Tone(0), Tone(si, 3), 0.75, 1},
        {"two semitones", Tone(la), Tone(la - 2), 0.0, 2},
        {"tritone", Tone(0), Tone(6), 0.0, 6},
        {"seven semitones is five round the octave", Tone(0), Tone(7), 0.0, 5},
        {"no answer", Tone(la), -1, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(AnswerCredit(c.target, c.answer), c.credit);
        if (c.answer >= 0) {
            EXPECT_EQ(GroupDistance(ToneGroupOf(c.target), ToneGroupOf(c.answer)), c.semitones);
        }
    }
}

TEST(AssessmentScoring, CentsRoundTheOctave) {
    EXPECT_NEAR(CentsDistance(Tone(0), Tone(11)), 100.0, 1e-6);
    EXPECT_NEAR(CentsDistance(Tone(11), Tone(0)), 100.0, 1e-6);
    EXPECT_NEAR(CentsDistance(Tone(9), Tone(10)), 100.0, 1e-6);
    EXPECT_NEAR(CentsDistance(Tone(0), Tone(6)), 600.0, 1e-6);
    EXPECT_NEAR(CentsDistance(Tone(2), Tone(2)), 0.0, 1e-9);
    // Sub-steps are even steps in hertz, so half a group up is a little over 50 cents.
    const double half = CentsDistance(Tone(9, 4), Tone(9));
    // Sub-step 4 lies three sixths of the way to the next group, a frequency ratio of about (1 +
    // 1.05946) / 2 = 1.02973, or some 50.7 cents.
    EXPECT_GT(half, 50.5);
    EXPECT_LT(half, 51.0);
}

TEST(AssessmentResult, FiguresOfAFewAnswers) {
    const std::vector<AssessmentAnswer> answers{
        {Tone(0), Tone(0, 2), 1000}, // exact group
        {Tone(11), Tone(0), 3000},   // neighbour round the octave
        {Tone(4), Tone(9), 2000},    // five semitones off
        {Tone(4), -1, 0},            // no answer
    };
    const AssessmentResult result = Assess(answers);
    EXPECT_EQ(result.questions, 4);
    EXPECT_EQ(result.exact, 1);
    // 1 for the exact group, 0.75 for the neighbour and nothing for the other two. Accuracy counts
    // exact answers alone, 1 of 4.
    EXPECT_DOUBLE_EQ(result.score, 1.75);
    EXPECT_DOUBLE_EQ(*result.Accuracy(), 0.25);
    // The unanswered question counts as asked but enters neither the errors nor the times: (0 + 1
    // + 5) / 3 = 2 semitones, and the median is that of 1000, 2000 and 3000.
    EXPECT_DOUBLE_EQ(*result.meanErrorSemitones, 2.0);
    const double expectedCents = (CentsDistance(Tone(0, 2), Tone(0)) + 100.0 + 500.0) / 3.0;
    EXPECT_NEAR(*result.meanErrorCents, expectedCents, 1e-6);
    EXPECT_DOUBLE_EQ(*result.medianReactionMs, 2000.0);
    EXPECT_EQ(result.asked[4], 2);
    EXPECT_EQ(result.exactOfGroup[4], 0);
    EXPECT_DOUBLE_EQ(*result.GroupAccuracy(0), 1.0);
    EXPECT_DOUBLE_EQ(*result.GroupAccuracy(4), 0.0);
    // A group never asked has no accuracy, unlike group 4, which was asked twice, never answered
    // exactly and so has 0.
    EXPECT_FALSE(result.GroupAccuracy(5));
    EXPECT_DOUBLE_EQ(*result.groupMedianReactionMs[4], 2000.0);

    const AssessmentResult none = Assess({{Tone(3), -1, 0}});
    EXPECT_DOUBLE_EQ(none.score, 0.0);
    EXPECT_FALSE(none.meanErrorCents);
    EXPECT_FALSE(none.medianReactionMs);
}

// The rows as the trainer keeps them: one per question, of the assessment, one session.
std::vector<progress::Trial> RowsOf(const std::vector<AssessmentAnswer>& answers,
                                    std::int64_t session, std::int64_t startMs) {
    std::vector<progress::Trial> rows;
    for (const AssessmentAnswer& answer : answers) {
        progress::Trial row;
        // Rows lie two seconds apart and the first carries startMs itself, which is later expected
        // as the kept assessment's time.
        row.timeMs = startMs + static_cast<std::int64_t>(rows.size()) * 2000;
        row.session = session;
        row.set = "piano";
        row.mode = progress::TrialMode::Assessment;
        // Before "::" the name Tone means the catalogue's type; lookup there passes over the
        // helper function of the same name.
        row.target = Tone::OfIndex(answer.target);
        if (answer.answer >= 0) {
            row.answer = Tone::OfIndex(answer.answer);
        }
        // Only full credit is correct: a neighbouring group earns 0.75 and is still logged as
        // wrong.
        row.correct = AnswerCredit(answer.target, answer.answer) == 1.0;
        row.reactionMs = answer.reactionMs;
        rows.push_back(row);
    }
    return rows;
}

// A learner who answers at random, sometimes not at all, over a real plan.
std::vector<AssessmentAnswer> RandomLearner(unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<AssessmentAnswer> answers;
    for (const int target : AssessmentPlan(FairDraw(seed))) {
        // Both bounds are included, so -1, no answer, is as likely as any single tone.
        const int answer = std::uniform_int_distribution<int>(-1, kToneCount - 1)(generator);
        answers.push_back(
            {target, answer, std::uniform_int_distribution<int>(300, 4000)(generator)});
    }
    return answers;
}

void ExpectSameResult(const AssessmentResult& a, const AssessmentResult& b) {
    EXPECT_EQ(a.questions, b.questions);
    EXPECT_EQ(a.exact, b.exact);
    EXPECT_DOUBLE_EQ(a.score, b.score);
    // Optional figures are compared exactly: two absent ones are equal, an absent one never equals
    // a number, and present ones get no rounding tolerance.
    EXPECT_EQ(a.meanErrorSemitones, b.meanErrorSemitones);
    EXPECT_EQ(a.meanErrorCents, b.meanErrorCents);
    EXPECT_EQ(a.medianReactionMs, b.medianReactionMs);
    EXPECT_EQ(a.asked, b.asked);
    EXPECT_EQ(a.exactOfGroup, b.exactOfGroup);
    EXPECT_EQ(a.groupMedianReactionMs, b.groupMedianReactionMs);
}

TEST(AssessmentResult, FromTheRowsEqualsFromTheRun) {
    for (unsigned seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<AssessmentAnswer> answers = RandomLearner(seed);
        ExpectSameResult(Assess(AnswersOfRows(RowsOf(answers, 7, 0))), Assess(answers));
    }
}

TEST(AssessmentResult, KeptAssessmentsAreTheWholeTestSessionsInOrder) {
    const std::vector<AssessmentAnswer> first = RandomLearner(1);
    const std::vector<AssessmentAnswer> second = RandomLearner(2);
    std::vector<progress::Trial> rows = RowsOf(first, 5, 1000);
    // Quiz answers in between, and a test ended after three questions.
    progress::Trial quiz = rows.front();
    // Copied from a row of session 5, so only mode and session tell it apart.
    quiz.mode = progress::TrialMode::Quiz;
    quiz.session = 4;
    rows.push_back(quiz);
    const std::vector<progress::Trial> early =
        RowsOf({first.begin(), first.begin() + 3}, 6, 200000);
    rows.insert(rows.end(), early.begin(), early.end());
    const std::vector<progress::Trial> later = RowsOf(second, 9, 500000);
    rows.insert(rows.end(), later.begin(), later.end());

    const std::vector<KeptAssessment> kept = AssessmentsOfRows(rows);
    // Sessions 4 (quiz) and 6 (three questions) must be left out. The count is fatal because both
    // entries are read below.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].session, 5);
    EXPECT_EQ(kept[0].timeMs, 1000);
    ExpectSameResult(kept[0].result, Assess(first));
    EXPECT_EQ(kept[1].session, 9);
    EXPECT_EQ(kept[1].timeMs, 500000);
    ExpectSameResult(kept[1].result, Assess(second));
}

TEST(AssessmentNoise, IsBroadbandAtAModerateLevelWithoutClicks) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("audelo-noise-" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(WriteAssessmentNoise(path.string(), std::chrono::milliseconds(500)));
    CWaveReader reader(path.string());
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    reader.GetFormat(rate, bits, channels);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 1);
    // Half a second at 44100 samples of two bytes is 44100 bytes. Read takes the room in length
    // and leaves there the number of bytes read.
    std::vector<std::uint8_t> bytes(44100);
    std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
    reader.Read(bytes.data(), length);
    // Removed before the length is asserted, so a short read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(length, 44100u);
    std::vector<double> samples;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        // Low byte first; the cast restores the sign, so FF FF becomes -1, not 65535.
        samples.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)) / 32768.0);
    }
    EXPECT_EQ(samples.front(), 0.0);
    EXPECT_EQ(samples.back(), 0.0);
    double power = 0.0;
    int signChanges = 0;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        power += samples[at] * samples[at];
        // Adds 1 where the sign differs from the previous sample's; zero counts as positive, and
        // the first sample has none before it.
        signChanges += at > 0 && (samples[at] < 0) != (samples[at - 1] < 0);
    }
    // Ten times the logarithm of the mean square is the RMS level in decibels: an RMS of 0.1 of
    // full scale gives -20, inside the bounds.
    const double rmsDb = 10 * std::log10(power / static_cast<double>(samples.size()));
    EXPECT_GT(rmsDb, -26.0);
    EXPECT_LT(rmsDb, -16.0);
    // White noise changes sign about every other sample; a tone far less often.
    EXPECT_GT(signChanges, static_cast<int>(samples.size()) / 3);
}

} // namespace
