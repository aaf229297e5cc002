// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

// The vocabulary the trainer and the recording sets share, free of any toolkit: 12 tone groups
// (Do to Si, chromatic order), each split into 6 sub-steps, giving 72 frequencies indexed by the
// tone index 6 * group + subStep - 1; the file each one is recorded in; and the interval drill's
// recordings.

inline constexpr int kToneGroupCount = 12;
inline constexpr int kSubStepCount = 6;
inline constexpr int kToneCount = kToneGroupCount * kSubStepCount;

constexpr int ToneIndex(int group, int subStep) {
    return kSubStepCount * group + subStep - 1;
}
constexpr int ToneGroupOf(int toneIndex) {
    return toneIndex / kSubStepCount;
}
constexpr int SubStepOf(int toneIndex) {
    return toneIndex % kSubStepCount + 1;
}

// The start of each group's file names.
inline constexpr std::array<std::string_view, kToneGroupCount> kToneStems{
    "do", "do#", "re", "re#", "mi", "fa", "fa#", "sol", "sol#", "la", "la#", "si"};

// "do1.wav" .. "si6.wav": the stem, the sub-step digit and ".wav".
std::string CatalogueFileName(int toneIndex);

// Tone group g (0..11, Do..Si), sub-step s (1..6): f(g) + (s - 1) * (f(g + 1) - f(g)) / 6 with
// f(g) = 261.63 * 2^(g / 12), in Hz.
double CatalogueFrequency(int group, int subStep);

struct IntervalFile {
    std::string_view fileName;
    double frequency; // Hz
};

// The interval drill's recordings, named after their frequency ("_" for the decimal point).
inline constexpr std::array<IntervalFile, 13> kIntervalFiles{{
    {"415_30.wav", 415.30},
    {"419_30.wav", 419.30},
    {"423_30.wav", 423.30},
    {"427_30.wav", 427.30},
    {"431_30.wav", 431.30},
    {"435_30.wav", 435.30},
    {"440.wav", 440.0},
    {"444.wav", 444.0},
    {"448.wav", 448.0},
    {"452.wav", 452.0},
    {"456.wav", 456.0},
    {"460.wav", 460.0},
    {"466_16.wav", 466.16},
}};
