// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/sing_session.h"

#include "core/quiz_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

using namespace session;
using namespace session::sing_effect;

sing::SingOutcome Sung(double hz) {
    return {sing::SungTone{hz, sing::NamePitch(hz), 0.5, 1.0}, sing::Heard::Silence, 0.3};
}

TickedGroups Only(int group) {
    TickedGroups ticked{};
    ticked[static_cast<std::size_t>(group)] = true;
    return ticked;
}

TEST(SingSession, NamesAToneAndJudgesTheSungOneOnceOctaveIgnored) {
    CSingSession session([](int) { return 0; });
    const int la = ToneIndex(9, 1);
    EXPECT_EQ(session.Begin(Only(9), 1), (SingEffects{Listen{true}, Prompt{la}}));

    // A word leaves the question open.
    EXPECT_EQ(session.Heard({std::nullopt, sing::Heard::Noise, 0.2}, 200, true),
              (SingEffects{ShowHeard{sing::Heard::Noise}}));
    // La two octaves down, 20 cents flat: right, and La plays in the octave sung.
    const double hz = sing::ToneFrequency(la, 2) * std::exp2(-20.0 / 1200);
    const SingEffects verdict = session.Heard(Sung(hz), 640, true);
    ASSERT_EQ(verdict.size(), 3U);
    const auto& shown = std::get<ShowVerdict>(verdict[0]);
    EXPECT_TRUE(shown.correct);
    EXPECT_EQ(shown.octave, 2);
    EXPECT_NEAR(shown.cents, -20, 0.01);
    EXPECT_EQ(std::get<KeepSungRow>(verdict[1]).reactionMs, 640);
    EXPECT_EQ(std::get<PlayNamed>(verdict[2]), (PlayNamed{la, 2}));
    // Answered: more sound is not a second answer.
    EXPECT_TRUE(session.Heard(Sung(hz), 900, true).empty());

    // Within the sub-steps of range 6 the same voice is Sol#'s sixth: wrong.
    session.Next(Only(9), 6);
    EXPECT_FALSE(std::get<ShowVerdict>(session.Heard(Sung(hz), 1, false)[0]).correct);

    // Sol# sung for La: wrong, 100 cents flat; no feedback asked, no tone played.
    session.Next(Only(9), 1);
    const SingEffects wrong =
        session.Heard(Sung(sing::ToneFrequency(ToneIndex(8, 1), 5)), 1, false);
    ASSERT_EQ(wrong.size(), 2U);
    EXPECT_FALSE(std::get<ShowVerdict>(wrong[0]).correct);
    EXPECT_NEAR(std::get<ShowVerdict>(wrong[0]).cents, -100, 0.01);
    // Si sung high above the named Do: the Do played is the one nearest the voice.
    CSingSession doSession([](int) { return 0; });
    doSession.Begin(Only(0), 1);
    const SingEffects si = doSession.Heard(Sung(sing::ToneFrequency(ToneIndex(11, 1), 3)), 1, true);
    EXPECT_EQ(std::get<PlayNamed>(si[2]), (PlayNamed{ToneIndex(0, 1), 4}));

    EXPECT_EQ(session.End(), (SingEffects{Listen{false}}));
    EXPECT_TRUE(session.End().empty());
    EXPECT_EQ(session.Begin(TickedGroups{}, 1), (SingEffects{Listen{true}, ChooseToneFirst{}}));
}

// What the test names, each tone sung in turn, read off the effects.
struct TestRun {
    std::vector<int> named;
    std::vector<bool> afterAnswer;
    std::vector<KeepSungRow> rows;
    std::optional<SingTestResult> result;
    bool ended = false;
    bool shownBeforeTheEnd = false;
};

void Follow(const SingEffects& effects, TestRun& run) {
    for (const SingEffect& effect : effects) {
        if (const auto* prompt = std::get_if<Prompt>(&effect)) {
            run.named.push_back(prompt->tone);
            run.afterAnswer.push_back(prompt->afterAnswer);
        } else if (const auto* row = std::get_if<KeepSungRow>(&effect)) {
            run.rows.push_back(*row);
        } else if (const auto* shown = std::get_if<ShowTestResult>(&effect)) {
            run.result = shown->result;
        } else if (const auto* testing = std::get_if<Testing>(&effect)) {
            run.ended = !testing->on;
        } else if (std::holds_alternative<ShowVerdict>(effect) ||
                   std::holds_alternative<PlayNamed>(effect)) {
            run.shownBeforeTheEnd = true;
        }
    }
}

// Every named tone answered: the first six right with growing cents, the rest sung a semitone
// high.
TestRun SingTheWholeTest(CSingSession& session, TestRun run) {
    for (int answered = 0; answered < kToneGroupCount && !run.named.empty(); ++answered) {
        const int named = run.named.back();
        const double cents = answered < 6 ? answered * 5.0 : 100.0;
        Follow(session.Heard(Sung(sing::ToneFrequency(named, 3) * std::exp2(cents / 1200)),
                             100 + answered, true),
               run);
        if (answered < kToneGroupCount - 1) {
            EXPECT_FALSE(run.result) << "a result before the last tone";
        }
    }
    return run;
}

TEST(SingTest, NamesEachToneOnceAndScoresOnlyAtTheEnd) {
    CSingSession session(FairDraw(7));
    TestRun run;
    const SingEffects begun = session.BeginTest();
    ASSERT_GE(begun.size(), 4U);
    EXPECT_EQ(begun[0], SingEffect(Listen{true}));
    EXPECT_EQ(begun[1], SingEffect(Testing{true}));
    EXPECT_EQ(begun.back(), SingEffect(ShowTestStep{1, 12}));
    Follow(begun, run);
    // A word is no answer, and Next does not skip a tone of the test.
    EXPECT_EQ(session.Heard({std::nullopt, sing::Heard::Silence, 0.2}, 1, true),
              (SingEffects{ShowHeard{sing::Heard::Silence}}));
    EXPECT_TRUE(session.Next(TickedGroups{true}, 6).empty());
    run = SingTheWholeTest(session, run);

    // Each tone's first sub-step once; each answer a row, the test's end after the last.
    ASSERT_EQ(run.named.size(), 12U);
    EXPECT_EQ(std::set<int>(run.named.begin(), run.named.end()).size(), 12U);
    EXPECT_TRUE(std::all_of(run.named.begin(), run.named.end(),
                            [](int tone) { return SubStepOf(tone) == 1; }));
    ASSERT_EQ(run.rows.size(), 12U);
    // Each tone after the first follows an answer: the voice answered is let end first.
    EXPECT_EQ(run.afterAnswer, std::vector<bool>({false, true, true, true, true, true, true, true,
                                                  true, true, true, true}));
    EXPECT_FALSE(run.shownBeforeTheEnd);
    EXPECT_TRUE(run.ended);
    EXPECT_FALSE(session.TestRunning());
    EXPECT_TRUE(session.On());
    EXPECT_FALSE(session.Named());

    ASSERT_TRUE(run.result);
    const SingTestResult& result = *run.result;
    ASSERT_EQ(result.answers.size(), 12U);
    EXPECT_EQ(result.Right(), 6);
    EXPECT_NEAR(*result.MeanAbsoluteCents(), (0 + 5 + 10 + 15 + 20 + 25 + 6 * 100) / 12.0, 0.01);
    for (std::size_t at = 0; at < 12; ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(result.answers[at].target, run.named[at]);
        EXPECT_EQ(run.rows[at].verdict, result.answers[at]);
        EXPECT_EQ(run.rows[at].reactionMs, 100 + static_cast<int>(at));
        // A semitone high is the next tone's first sub-step, octave ignored.
        EXPECT_EQ(result.answers[at].sung,
                  at < 6 ? run.named[at] : ToneIndex((ToneGroupOf(run.named[at]) + 1) % 12, 1));
    }

    // Afterwards Sing goes on as before.
    EXPECT_EQ(session.Next(TickedGroups{true}, 1), (SingEffects{Prompt{ToneIndex(0, 1)}}));
}

// The order is a shuffle of the draw: seeded alike, alike; over many tests every tone comes
// first about as often as any other.
TEST(SingTest, TheOrderIsDrawnAndEveryToneCanComeFirst) {
    const auto order = [](unsigned seed) {
        CSingSession session(FairDraw(seed));
        TestRun run;
        Follow(session.BeginTest(), run);
        return SingTheWholeTest(session, run).named;
    };
    EXPECT_EQ(order(3), order(3));
    EXPECT_NE(order(3), order(4));
    std::array<int, kToneGroupCount> first{};
    for (unsigned seed = 0; seed < 1200; ++seed) {
        CSingSession session(FairDraw(seed));
        const SingEffects begun = session.BeginTest();
        ++first[static_cast<std::size_t>(ToneGroupOf(*session.Named()))];
    }
    for (int group = 0; group < kToneGroupCount; ++group) {
        SCOPED_TRACE(group);
        EXPECT_GT(first[static_cast<std::size_t>(group)], 50); // 100 expected
    }
}

// Closing Sing ends a test unscored; a new test starts the count again.
TEST(SingTest, EndingSingEndsTheTestUnscored) {
    CSingSession session([](int) { return 0; });
    session.BeginTest();
    session.Heard(Sung(sing::ToneFrequency(*session.Named(), 4)), 1, true);
    EXPECT_EQ(session.End(), (SingEffects{Testing{false}, Listen{false}}));
    EXPECT_FALSE(session.TestRunning());
    TestRun run;
    Follow(session.BeginTest(), run);
    EXPECT_EQ(run.named.size(), 1U);
    run = SingTheWholeTest(session, run);
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->answers.size(), 12U);
}

} // namespace
