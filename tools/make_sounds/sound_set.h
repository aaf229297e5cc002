// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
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

// All 85 files (core/tone_vocabulary.h), the catalogue first in tone-index order, then the
// interval files.
std::vector<SoundFile> AllSoundFiles();

struct RenderedFile {
    std::string fileName;
    std::vector<std::int16_t> samples; // 16-bit mono at 44100 Hz
};

// Every file of the set in `timbre`: each note retuned until its pitch through the held note (in
// pitch_estimate's windows) centres on nominal, its edges faded to silence, and the whole set
// brought to one loudness as heard (loudness::HeardLufs). Sampled timbres come from the General
// MIDI SoundFont `soundFont`. Throws std::runtime_error when the SoundFont cannot be used, or a
// note cannot be tuned or moves by more than kMaxHeldCents either side of nominal.
std::vector<RenderedFile> RenderSoundSet(const timbres::Timbre& timbre,
                                         const std::string& soundFont);

// Writes the files into `folder`, which must exist, as 16-bit mono 44100 Hz WAV. Throws
// WaveErrors::FileOperation when a file cannot be created and std::runtime_error when one cannot
// be written whole.
void WriteSoundSet(const std::filesystem::path& folder, const std::vector<RenderedFile>& files);

// Every window's fundamental lies within this of nominal once the windows are centred on it, or
// the note is not shipped; a little inside the 2 cents the sets are held to.
inline constexpr double kMaxHeldCents = 1.8;
// The loudness as heard (loudness::HeardLufs) of every file, unless the loudest peak of the set
// would then pass kPeakCeiling of full scale: then the whole set is quieter by the same amount.
inline constexpr double kTargetLufs = -20.0;
inline constexpr double kPeakCeiling = 0.85;

} // namespace sound_set
