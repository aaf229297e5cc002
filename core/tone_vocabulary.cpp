// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tone_vocabulary.h"

#include <cmath>

namespace {

// Turns tones into stems and file names, parses stems back against the same table, and computes
// pitches in equal temperament.
constexpr double kDoFrequency = 261.63;

double SemitoneFrequency(int group) {
    return kDoFrequency * std::exp2(group / 12.0);
}

} // namespace

std::string ToneStem(Tone tone) {
    std::string stem(kToneStems[tone.group]);
    stem += static_cast<char>('0' + tone.subStep);
    return stem;
}

std::optional<Tone> ToneOfStem(std::string_view stem) {
    if (stem.size() < 2) {
        return std::nullopt;
    }
    const int subStep = stem.back() - '0';
    if (subStep < 1 || subStep > kSubStepCount) {
        return std::nullopt;
    }
    // With the digit gone the rest must equal an entry exactly, so "do#3" leaves "do#" and cannot
    // match "do".
    stem.remove_suffix(1);
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (kToneStems[group] == stem) {
            return Tone{group, subStep};
        }
    }
    return std::nullopt;
}

std::string CatalogueFileName(int toneIndex) {
    return ToneStem(Tone::OfIndex(toneIndex)) + ".wav";
}

double CatalogueFrequency(int group, int subStep) {
    const double low = SemitoneFrequency(group);
    const double high = SemitoneFrequency(group + 1);
    // Sub-step 1 is the group's own pitch; group 0, sub-step 2 gives 261.63 + 15.56 / 6, about
    // 264.22 Hz.
    return low + (subStep - 1) * (high - low) / kSubStepCount;
}
