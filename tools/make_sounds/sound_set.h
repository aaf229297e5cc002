// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/make_sounds/timbres.h"

// The recording set the trainer plays: the 72 catalogue files "do1.wav" .. "si6.wav" and the 13
// files of the two interval sets, "415_30.wav" .. "466_16.wav".
namespace sound_set {

struct SoundFile {
    std::string fileName;
    double frequency; // Hz
};

// All 85 files (training/tone_vocabulary.h), the catalogue first in tone-index order, then the
// interval files.
std::vector<SoundFile> AllSoundFiles();

// Writes every file of the set in `timbre` into `folder`, which must exist, as 16-bit mono
// 44100 Hz WAV: each note retuned until its fundamental (as pitch_estimate measures it) is within
// kTuningToleranceHz of nominal, its edges faded to silence, and the whole set brought to one
// integrated loudness. Sampled timbres come from the General MIDI SoundFont `soundFont`.
// Throws WaveErrors::FileOperation when a file cannot be created, std::runtime_error when the
// SoundFont cannot be used, a note cannot be tuned or a file cannot be written whole, and
// std::filesystem::filesystem_error.
void WriteSoundSet(const std::filesystem::path& folder, const timbres::Timbre& timbre,
                   const std::string& soundFont);

inline constexpr double kTuningToleranceHz = 0.01;
// Integrated loudness of every file, unless the loudest peak of the set would then pass
// kPeakCeiling of full scale: then the whole set is quieter by the same amount.
inline constexpr double kTargetLufs = -20.0;
inline constexpr double kPeakCeiling = 0.85;

} // namespace sound_set
