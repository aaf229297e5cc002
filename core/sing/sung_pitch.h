// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tone_vocabulary.h"

namespace sing {

// The catalogue's Do (do1, 261.63 Hz) is C4; a pitch's octave counts as scientific pitch
// notation does.
inline constexpr int kCatalogueOctave = 4;
// What Sing names: C2 to C7.
inline constexpr int kLowestOctave = 2;
inline constexpr int kHighestOctave = 7;

// A pitch as Sing names it: the nearest of the 72 catalogue tones with the octave ignored, the
// octave that tone lies in, and how far the pitch is from it.
struct NamedPitch {
    int tone = 0;   // tone index 0..71
    int octave = 4; // scientific: the octave of the nearest tone's sounding
    double centsFromTone = 0;
};

// Cents of `hz` above the catalogue's Do.
double CentsAboveDo(double hz);
double HzAboveDo(double cents);
// Among sub-steps 1 to `range` of each tone: with range 1 the nearest semitone, with 6 the
// nearest of all 72.
NamedPitch NamePitch(double hz, int range = kSubStepCount);
// The signed distance in cents from `tone` in the octave nearest to `hz`: -600 .. +600.
double CentsFromTone(double hz, int tone);
// The frequency of `tone` in `octave`.
double ToneFrequency(int tone, int octave);
// C2 .. C7, with half a semitone to spare at either end.
bool InSingingRange(double hz);

} // namespace sing
