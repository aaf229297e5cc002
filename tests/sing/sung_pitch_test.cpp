// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/sung_pitch.h"

#include "core/tone_vocabulary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sing::NamePitch;

TEST(SungPitch, NamesTheNearestToneWithItsScientificOctave) {
    struct Case {
        double hz;
        int tone;
        int octave;
        double cents;
    };
    const Case cases[] = {
        {261.63, ToneIndex(0, 1), 4, 0},  // the catalogue's Do is C4
        {130.815, ToneIndex(0, 1), 3, 0}, // an octave lower
        {440.0, ToneIndex(9, 1), 4, 0},   // La
        {55.0, ToneIndex(9, 1), 1, 0},    // any octave is named
        {246.94, ToneIndex(11, 1), 3, 0}, // Si below the catalogue's Do: octave 3
        {261.63 * std::exp2(-5.0 / 1200), ToneIndex(0, 1), 4, -5},
        // Si's top sub-step is 83.3 cents above Si: 10 cents more is nearer the next Do.
        {246.94 * std::exp2(93.3 / 1200), ToneIndex(0, 1), 4, -6.7},
        {261.63 * std::exp2(9.0 / 1200), ToneIndex(0, 2), 4, -8.06}, // do2 is 17.06 cents up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        const sing::NamedPitch named = NamePitch(c.hz);
        EXPECT_EQ(named.tone, c.tone);
        EXPECT_EQ(named.octave, c.octave);
        EXPECT_NEAR(named.centsFromTone, c.cents, 0.3);
    }
}

TEST(SungPitch, CentsFromAToneCountFromItsNearestOctave) {
    const int la = ToneIndex(9, 1);
    const double la4 = sing::ToneFrequency(la, 4);
    EXPECT_NEAR(sing::CentsFromTone(la4 * std::exp2(30.0 / 1200), la), 30, 0.01);
    EXPECT_NEAR(sing::CentsFromTone(la4 / 4 * std::exp2(-60.0 / 1200), la), -60, 0.01);
    // A tritone away either way is the farthest a tone can be from its name.
    EXPECT_NEAR(sing::CentsFromTone(la4 * std::exp2(-590.0 / 1200), la), -590, 0.01);
    EXPECT_NEAR(sing::CentsFromTone(la4 * 2 * std::exp2(-610.0 / 1200), la), 590, 0.01);
}

TEST(SungPitch, RangeRunsFromC2ToC7) {
    EXPECT_TRUE(sing::InSingingRange(65.41));
    EXPECT_TRUE(sing::InSingingRange(2093.0));
    EXPECT_FALSE(sing::InSingingRange(60.0));
    EXPECT_FALSE(sing::InSingingRange(2300.0));
    EXPECT_NEAR(sing::ToneFrequency(ToneIndex(9, 1), 2), 110.0, 0.05);
}

} // namespace
