// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The vocabulary the trainer and the recording sets share, free of any toolkit: 12 tone groups
// (Do to Si, chromatic order), each split into 6 sub-steps, giving 72 frequencies indexed by the
// tone index 6 * group + subStep - 1; their stems and the file each one is recorded in; and the
// interval drill's recordings.

inline constexpr int kToneGroupCount = 12;
inline constexpr int kSubStepCount = 6;
inline constexpr int kToneCount = kToneGroupCount * kSubStepCount;

// One of the tones: its group (0..11, Do..Si) and its sub-step within the group (1..6). Tones
// order as they rise in pitch. Every tone lies in the one register the sets record; a register
// would be a further field here, and the index would then count across registers.
struct Tone {
    int group = 0;
    int subStep = 1;

    // The tone at a tone index; an index outside 0 .. kToneCount - 1 gives an invalid tone.
    static constexpr Tone OfIndex(int index) {
        return {index / kSubStepCount, index % kSubStepCount + 1};
    }
    constexpr int Index() const { return kSubStepCount * group + subStep - 1; }
    constexpr bool IsValid() const {
        return group >= 0 && group < kToneGroupCount && subStep >= 1 && subStep <= kSubStepCount;
    }

    // <array> brings the comparison categories; naming <compare> here would stop moc.
    constexpr auto operator<=>(const Tone&) const = default;
};

constexpr int ToneIndex(int group, int subStep) {
    return Tone{group, subStep}.Index();
}
// How far an answer lies from the target in sub-steps, the nearest way round the octave, as the
// names repeat in every octave (Si is one sub-step below Do): -36 .. +36, and exactly half an
// octave keeps the side it lies on within the register.
constexpr int SubStepsFromTarget(int target, int answer) {
    const int apart = answer - target;
    if (apart > kToneCount / 2) {
        return apart - kToneCount;
    }
    if (apart < -kToneCount / 2) {
        return apart + kToneCount;
    }
    return apart;
}
constexpr int ToneGroupOf(int toneIndex) {
    return Tone::OfIndex(toneIndex).group;
}
constexpr int SubStepOf(int toneIndex) {
    return Tone::OfIndex(toneIndex).subStep;
}

// The start of each group's stems.
inline constexpr std::array<std::string_view, kToneGroupCount> kToneStems{
    "do", "do#", "re", "re#", "mi", "fa", "fa#", "sol", "sol#", "la", "la#", "si"};

// A valid tone's stem, the group's stem and the sub-step digit: "do1" .. "si6". Stems name the
// tones in file names, the progress log's columns and its CSV form.
std::string ToneStem(Tone tone);
// The tone a stem names, or nothing for text that is no stem.
std::optional<Tone> ToneOfStem(std::string_view stem);

// "do1.wav" .. "si6.wav": the stem and ".wav".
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
