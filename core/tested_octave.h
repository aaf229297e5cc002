// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/registers.h"

#include <optional>
#include <vector>

// The octave Test mode and the interval drill play their tones in, so that a learner hears a
// tone where the questions are: the octave of the question asked last while it is one of those
// chosen (or the held-out one), else the lowest chosen; the catalogue's octave when the set
// played, which holds `held`, does not hold that one. With the catalogue's octave alone chosen,
// always that one.
int TestedOctave(const RegisterChoice& choice, std::optional<int> lastQuestionOctave,
                 const std::vector<int>& held);
