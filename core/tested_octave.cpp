// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tested_octave.h"

#include <algorithm>

// Settles on a wanted octave first and only then checks it against `held`; the catalogue's octave
// is returned even when `held` lacks it.
int TestedOctave(const RegisterChoice& choice, std::optional<int> lastQuestionOctave,
                 const std::vector<int>& held) {
    const auto chosen = [&](int octave) {
        return std::find(choice.octaves.begin(), choice.octaves.end(), octave) !=
                   choice.octaves.end() ||
               choice.heldOutOctave == octave;
    };
    // front() needs a list that is not empty, and is the lowest only in ascending order.
    const int octave = lastQuestionOctave && chosen(*lastQuestionOctave) ? *lastQuestionOctave
                                                                         : choice.octaves.front();
    return std::find(held.begin(), held.end(), octave) != held.end() ? octave : kCatalogueOctave;
}
