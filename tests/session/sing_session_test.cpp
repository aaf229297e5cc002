// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/sing_session.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
