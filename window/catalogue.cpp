// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/catalogue.h"

// Picks a frequency button's text and face colours from its tone index, walking the group's
// gradient a whole number of steps from its base.
ButtonColors FrequencyButtonColors(int toneIndex) {
    const int subStep = SubStepOf(toneIndex);
    if (subStep == 1) {
        return {kWhite, kBlack};
    }
    const ToneGroup& group = kToneGroups[ToneGroupOf(toneIndex)];
    const Gradient& gradient = kGradients[group.gradient];
    // Naturals take steps 1 to 5 for sub-steps 2 to 6, sharps 7 to 11.
    const int steps = group.sharp ? subStep + 5 : subStep - 1;
    const auto component = [steps](int base, int step) {
        // The cast wraps silently, so gradients must stay within 0 to 255 up to step 11: Fá#'s
        // blue ends at 112 + 11 * 11 = 233.
        return static_cast<std::uint8_t>(base + steps * step);
    };
    return {kBlack, Rgb(component(gradient.baseRed, gradient.stepRed),
                        component(gradient.baseGreen, gradient.stepGreen),
                        component(gradient.baseBlue, gradient.stepBlue))};
}
