// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_sounds/timbres.h"

// The recording set the trainer plays: in the catalogue's octave, at the set's top level, the 72
// catalogue files "do1" .. "si6" and the 13 files of the two interval sets, "415_30" ..
// "466_16"; in each further octave N the set holds, the 72 catalogue files an octave apart in
// the subfolder "octaveN"; and "family.txt", naming the instrument family.
namespace sound_set {

struct SoundFile {
    std::string stem; // the path within the set, without the extension: "do1", "octave5/do1"
    double frequency; // Hz
};

// The files of one octave: for the catalogue's, all 85 (core/tone_vocabulary.h), the catalogue
// first in tone-index order, then the interval files; for any other, the 72 catalogue tones at
// their frequencies times 2^(octave - 4), in its subfolder.
std::vector<SoundFile> OctaveFiles(int octave);

// "octave2" .. "octave6": the subfolder of an octave other than the catalogue's.
std::string OctaveFolder(int octave);

struct RenderedFile {
    std::string stem;
    std::vector<std::int16_t> samples; // 16-bit mono at 44100 Hz
};

// Every file of the set in `timbre`, in every octave it plays: each note retuned until its pitch
// through the held note (in pitch_estimate's windows) centres on nominal, its edges faded to
// silence, and each octave brought to one loudness as heard (loudness::HeardLufs). Sampled
// timbres come from the General MIDI SoundFont `soundFont`. Throws std::runtime_error when the
// SoundFont cannot be used, or a note cannot be tuned or moves by more than kMaxHeldCents either
// side of nominal.
std::vector<RenderedFile> RenderSoundSet(const timbres::Timbre& timbre,
                                         const std::string& soundFont);

enum class FileFormat { Wav, Flac };

// ".wav" or ".flac".
std::string_view Extension(FileFormat format);

// Writes the files into `folder`, which must exist, as 16-bit mono 44100 Hz WAV or FLAC, and
// `family` into its family.txt. A file of the same stem in the other form is removed, since the
// trainer would read a WAV file before the FLAC file beside it. Throws WaveErrors::FileOperation
// when a file cannot be created and std::runtime_error when one cannot be written whole.
void WriteSoundSet(const std::filesystem::path& folder, const std::vector<RenderedFile>& files,
                   FileFormat format, std::string_view family);

// Every window's fundamental lies within this of nominal once the windows are centred on it, or
// the note is not shipped; a little inside the 2 cents the sets are held to.
inline constexpr double kMaxHeldCents = 1.8;
// The loudness as heard (loudness::HeardLufs) of every file, unless the loudest peak of the set
// would then pass kPeakCeiling of full scale: then the whole set is quieter by the same amount.
inline constexpr double kTargetLufs = -20.0;
inline constexpr double kPeakCeiling = 0.85;

} // namespace sound_set
