#include "tools/make_sounds/sound_set.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "wave/wave_writer.h"

namespace sound_set {
namespace {

constexpr std::array<const char*, 12> kStems{"do",  "do#", "re",   "re#", "mi",  "fa",
                                             "fa#", "sol", "sol#", "la",  "la#", "si"};

// The samples are written as they lie in memory, which must be the file's little-endian order.
static_assert(std::endian::native == std::endian::little);

constexpr std::uintmax_t kWaveHeaderBytes = 44;
constexpr double kDoFrequency = 261.63;

struct IntervalFile {
    const char* fileName;
    double frequency;
};

// The interval drill's recordings, named after their frequency ("_" for the decimal point).
constexpr std::array<IntervalFile, 13> kIntervalFiles{{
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

double SemitoneFrequency(int group) {
    return kDoFrequency * std::exp2(group / 12.0);
}

} // namespace

double CatalogueFrequency(int group, int subStep) {
    const double low = SemitoneFrequency(group);
    const double high = SemitoneFrequency(group + 1);
    return low + (subStep - 1) * (high - low) / 6.0;
}

std::vector<SoundFile> AllSoundFiles() {
    std::vector<SoundFile> files;
    for (int group = 0; group < static_cast<int>(kStems.size()); ++group) {
        for (int subStep = 1; subStep <= 6; ++subStep) {
            files.push_back({std::string(kStems[group]) + std::to_string(subStep) + ".wav",
                             CatalogueFrequency(group, subStep)});
        }
    }
    for (const IntervalFile& file : kIntervalFiles) {
        files.push_back({file.fileName, file.frequency});
    }
    return files;
}

void WriteSoundSet(const std::filesystem::path& folder, tone_synth::Timbre timbre) {
    for (const SoundFile& file : AllSoundFiles()) {
        const std::vector<std::int16_t> samples =
            tone_synth::SynthesiseTone(file.frequency, timbre);
        const std::filesystem::path path = folder / file.fileName;
        CWaveWriter writer(path.string(), tone_synth::kSampleRate, tone_synth::kBitsPerSample,
                           tone_synth::kChannels);
        const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
        writer.Write(reinterpret_cast<const std::uint8_t*>(samples.data()), bytes);
        writer.Close();
        // The writer does not report a failed write (a full disk); a short file would only be
        // noticed as a tone cut off in training.
        if (std::filesystem::file_size(path) != kWaveHeaderBytes + bytes) {
            throw std::runtime_error("could not write all of " + path.string());
        }
    }
}

} // namespace sound_set
