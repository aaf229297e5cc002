// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/sung_pitch.h"

#include "core/tone_vocabulary.h"

#include <array>
#include <cmath>

namespace sing {

namespace {

// Pitches are compared in cents, 1200 to the octave, with the catalogue's Do as zero. CentsAboveDo
// puts a frequency on that scale; naming a pitch or measuring it against a tone then subtracts the
// tone's entry in ToneCents and folds the difference with WithinHalfOctave. The only state is that
// table, filled on first use.
double DoHz() {
    return CatalogueFrequency(0, 1);
}

// Each catalogue tone in cents above Do, 0 .. 1200.
const std::array<double, kToneCount>& ToneCents() {
    static const std::array<double, kToneCount> cents = [] {
        std::array<double, kToneCount> all{};
        for (int tone = 0; tone < kToneCount; ++tone) {
            all[static_cast<std::size_t>(tone)] =
                CentsAboveDo(CatalogueFrequency(ToneGroupOf(tone), SubStepOf(tone)));
        }
        return all;
    }();
    return cents;
}

// `cents` moved by whole octaves into -600 .. +600.
double WithinHalfOctave(double cents) {
    return cents - 1200 * std::round(cents / 1200);
}

} // namespace

double CentsAboveDo(double hz) {
    return 1200 * std::log2(hz / DoHz());
}

double HzAboveDo(double cents) {
    return DoHz() * std::exp2(cents / 1200);
}

NamedPitch NamePitch(double hz, int range) {
    const double cents = CentsAboveDo(hz);
    NamedPitch best;
    double bestDistance = 1e9;
    for (int tone = 0; tone < kToneCount; ++tone) {
        if (SubStepOf(tone) > range) {
            continue;
        }
        const double apart = WithinHalfOctave(cents - ToneCents()[static_cast<std::size_t>(tone)]);
        // Strictly less, so of two equally near tones the lower index wins.
        if (std::abs(apart) < bestDistance) {
            bestDistance = std::abs(apart);
            best.tone = tone;
            best.centsFromTone = apart;
        }
    }
    // Undoes the fold, leaving the tone's own place in the octave sounded. A pitch at 1195 cents
    // matched to a tone at 0 has centsFromTone -5, so toneCents is 1200 and the octave 5, not 4.
    const double toneCents = cents - best.centsFromTone;
    best.octave = kCatalogueOctave +
                  static_cast<int>(std::lround(
                      (toneCents - ToneCents()[static_cast<std::size_t>(best.tone)]) / 1200));
    return best;
}

double CentsFromTone(double hz, int tone) {
    return WithinHalfOctave(CentsAboveDo(hz) - ToneCents()[static_cast<std::size_t>(tone)]);
}

double ToneFrequency(int tone, int octave) {
    return CatalogueFrequency(ToneGroupOf(tone), SubStepOf(tone)) *
           std::exp2(octave - kCatalogueOctave);
}

bool InSingingRange(double hz) {
    const double cents = CentsAboveDo(hz);
    // From -2450 to 3650 cents; a frequency of 0 gives minus infinity and falls outside.
    return cents >= (kLowestOctave - kCatalogueOctave) * 1200 - 50 &&
           cents <= (kHighestOctave - kCatalogueOctave) * 1200 + 50;
}

} // namespace sing
