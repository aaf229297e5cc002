// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tone_vocabulary.h"

#include <cmath>

namespace {

constexpr double kDoFrequency = 261.63;

double SemitoneFrequency(int group) {
    return kDoFrequency * std::exp2(group / 12.0);
}

} // namespace

std::string CatalogueFileName(int toneIndex) {
    std::string name(kToneStems[ToneGroupOf(toneIndex)]);
    name += static_cast<char>('0' + SubStepOf(toneIndex));
    name += ".wav";
    return name;
}

double CatalogueFrequency(int group, int subStep) {
    const double low = SemitoneFrequency(group);
    const double high = SemitoneFrequency(group + 1);
    return low + (subStep - 1) * (high - low) / kSubStepCount;
}
