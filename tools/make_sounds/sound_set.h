#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/make_sounds/tone_synth.h"

// The recording set the trainer plays: the 72 catalogue files "do1.wav" .. "si6.wav" and the 13
// files of the two interval sets, "415_30.wav" .. "466_16.wav".
namespace sound_set {

struct SoundFile {
    std::string fileName;
    double frequency; // Hz
};

// Tone group g (0..11, Do..Si), sub-step s (1..6): f(g) + (s - 1) * (f(g + 1) - f(g)) / 6 with
// f(g) = 261.63 * 2^(g / 12).
double CatalogueFrequency(int group, int subStep);

// All 85 files, the catalogue first in tone-index order, then the interval files.
std::vector<SoundFile> AllSoundFiles();

// Writes every file of the set into `folder`, which must exist, as 16-bit mono 44100 Hz WAV.
// Throws WaveErrors::FileOperation when a file cannot be created, std::runtime_error or
// std::filesystem::filesystem_error when one cannot be written whole.
void WriteSoundSet(const std::filesystem::path& folder, tone_synth::Timbre timbre);

} // namespace sound_set
