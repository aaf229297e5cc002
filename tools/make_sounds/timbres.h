// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tone_synth.h"

#include <string_view>

// The timbres audelo-make-sounds offers, by the names its --timbre option takes.
struct TimbreChoice {
    std::string_view name;
    tone_synth::Timbre timbre;
    std::string_view description;
};

inline constexpr TimbreChoice kTimbreChoices[] = {
    {"synth", tone_synth::Timbre::Piano,
     "piano-like synthesized tone: the fundamental and decaying upper partials"},
    {"sine", tone_synth::Timbre::Sine, "pure sine: the fundamental alone"},
};

inline constexpr std::string_view kDefaultTimbre = "synth";
