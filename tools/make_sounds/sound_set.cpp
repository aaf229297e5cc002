// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/sound_set.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "core/tone_vocabulary.h"
#include "tools/make_sounds/flac_writer.h"
#include "tools/make_sounds/loudness.h"
#include "tools/make_sounds/pitch_estimate.h"
#include "tools/make_sounds/resample.h"
#include "tools/make_sounds/sampled_instrument.h"
#include "tools/make_sounds/tone_synth.h"
#include "wave/wave_writer.h"

namespace sound_set {
namespace {

using tone_synth::kBitsPerSample;
using tone_synth::kChannels;
using tone_synth::kSampleRate;

// The samples are written as they lie in memory, which must be the file's little-endian order.
static_assert(std::endian::native == std::endian::little);

// A sampled note: a moment of silence, the key held to 1.2 s and released; the instrument's own
// attack and release shape it, and short raised-cosine fades at both ends make sure that it
// starts and ends at exactly zero with no step.
constexpr std::size_t kLeadSamples = kSampleRate / 100;
constexpr std::size_t kHoldSamples = kSampleRate * 12 / 10 - kLeadSamples;
constexpr std::size_t kFadeOutSamples = kSampleRate / 4;
constexpr std::size_t kReleaseSample = kLeadSamples + kHoldSamples;
constexpr double kLoudnessToleranceDb = 0.1;
constexpr int kMaxLoudnessPasses = 4;
// Tuning converges in one or two stretches; a note that does not has no clear fundamental.
constexpr int kMaxTuningPasses = 6;
// A note is tuned until its windows through the held note centre on nominal within this.
constexpr double kCentringCents = 0.05;

double Cents(double hertz, double nominal) {
    return 1200.0 * std::log2(hertz / nominal);
}

double RaisedCosine(std::size_t n, std::size_t length) {
    return 0.5 -
           0.5 * std::cos(std::numbers::pi * static_cast<double>(n) / static_cast<double>(length));
}

std::vector<double> RenderNote(const timbres::Timbre& timbre, CSampledInstrument* instrument,
                               double frequency, int key) {
    if (instrument == nullptr) {
        const std::vector<std::int16_t> tone = tone_synth::SynthesiseTone(
            frequency, timbre.source == timbres::Source::Sine ? tone_synth::Timbre::Sine
                                                              : tone_synth::Timbre::Harmonic);
        std::vector<double> samples(tone.size());
        std::transform(tone.begin(), tone.end(), samples.begin(),
                       [](std::int16_t s) { return s / 32767.0; });
        return samples;
    }
    return instrument->Play(frequency, key, kLeadSamples, kHoldSamples, tone_synth::kToneSamples);
}

void FadeEdges(std::vector<double>& samples, std::size_t fadeInSamples) {
    for (std::size_t n = 0; n < fadeInSamples; ++n) {
        samples[kLeadSamples + n] *= RaisedCosine(n, fadeInSamples);
    }
    for (std::size_t n = 0; n <= kFadeOutSamples; ++n) {
        samples[samples.size() - 1 - n] *= RaisedCosine(n, kFadeOutSamples);
    }
}

// Renders the note and stretches it until the fundamentals of its windows through the held
// note centre on nominal; a note whose windows then spread beyond kMaxHeldCents either side is
// refused. The stretch, not the synthesiser, does the fine tuning: FluidSynth sets a voice's
// pitch in whole cents, steps of 0.15 to 0.3 Hz here.
std::vector<double> TunedNote(const timbres::Timbre& timbre, CSampledInstrument* instrument,
                              const SoundFile& file, int octave) {
    const std::vector<double> rendered =
        RenderNote(timbre, instrument, file.frequency, timbres::KeyOf(timbre, octave));
    // The fundamental is searched within the same cents of nominal in every octave.
    const double searchHz =
        pitch_estimate::kCatalogueSearchHz * std::exp2(octave - timbres::kCatalogueOctave);
    std::vector<double> samples = rendered;
    double ratio = 1.0;
    for (int pass = 0; pass < kMaxTuningPasses; ++pass) {
        const std::vector<double> held = pitch_estimate::HeldFundamentals(
            samples, kSampleRate, file.frequency, kReleaseSample, searchHz);
        if (held.empty()) {
            throw std::runtime_error("note too short to measure its pitch");
        }
        const auto [low, high] = std::minmax_element(held.begin(), held.end());
        const double lowCents = Cents(*low, file.frequency);
        const double highCents = Cents(*high, file.frequency);
        const double centre = (lowCents + highCents) / 2.0;
        if (std::abs(centre) <= kCentringCents) {
            if (highCents - centre > kMaxHeldCents) {
                throw std::runtime_error(std::string(timbre.name) + " " + file.stem +
                                         " does not hold its pitch: it moves by " +
                                         std::to_string(highCents - lowCents) + " cents");
            }
            if (instrument != nullptr) {
                FadeEdges(samples, static_cast<std::size_t>(timbre.fadeInMs) * kSampleRate / 1000);
            }
            return samples;
        }
        ratio *= std::exp2(-centre / 1200.0);
        samples = resample::Stretch(rendered, ratio);
    }
    throw std::runtime_error(std::string(timbre.name) + " " + file.stem + " cannot be tuned to " +
                             std::to_string(file.frequency) + " Hz");
}

std::vector<std::int16_t> ToSixteenBit(const std::vector<double>& note, double gain) {
    std::vector<std::int16_t> samples(note.size());
    std::transform(note.begin(), note.end(), samples.begin(), [&](double s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0));
    });
    return samples;
}

double Peak(const std::vector<double>& samples) {
    double peak = 0.0;
    for (const double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// The set's loudness: kTargetLufs unless a note would then peak above kPeakCeiling.
double SetLoudness(const std::vector<std::vector<double>>& notes) {
    double target = kTargetLufs;
    for (const std::vector<double>& note : notes) {
        target = std::min(target, loudness::HeardLufs(note, kSampleRate) +
                                      20.0 * std::log10(kPeakCeiling / Peak(note)));
    }
    return target;
}

// The note in 16 bits at `lufs` as loudness::HeardLufs measures it. The integrated measure
// gates out 400 ms blocks more than 10 LU below the rest, so a decaying note's last block can
// fall on either side of the gate with rounding, a jump of half a decibel; the note is measured
// as stored and its gain corrected until it is within kLoudnessToleranceDb.
std::vector<std::int16_t> AtLoudness(const std::vector<double>& note, double lufs) {
    double gain = std::pow(10.0, (lufs - loudness::HeardLufs(note, kSampleRate)) / 20.0);
    std::vector<std::int16_t> samples;
    for (int pass = 0; pass < kMaxLoudnessPasses; ++pass) {
        samples = ToSixteenBit(note, gain);
        const double stored = loudness::HeardLufs(samples, kSampleRate);
        if (std::abs(stored - lufs) <= kLoudnessToleranceDb) {
            break;
        }
        gain *= std::pow(10.0, (lufs - stored) / 20.0);
    }
    return samples;
}

void WriteWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    CWaveWriter writer(path.string(), kSampleRate, kBitsPerSample, kChannels);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    writer.Write(reinterpret_cast<const std::uint8_t*>(samples.data()), bytes);
    writer.Close();
    // A short file would only be noticed as a tone cut off in training.
    if (writer.WriteFault() != CWaveWriter::Fault::None) {
        throw std::runtime_error("could not write all of " + path.string() + ": " +
                                 std::strerror(writer.WriteError()));
    }
}

} // namespace

std::vector<SoundFile> OctaveFiles(int octave) {
    const bool catalogue = octave == timbres::kCatalogueOctave;
    const std::string folder = catalogue ? "" : OctaveFolder(octave) + "/";
    const double factor = std::exp2(octave - timbres::kCatalogueOctave);
    std::vector<SoundFile> files;
    for (int index = 0; index < kToneCount; ++index) {
        files.push_back({folder + ToneStem(Tone::OfIndex(index)),
                         factor * CatalogueFrequency(ToneGroupOf(index), SubStepOf(index))});
    }
    if (catalogue) {
        for (const IntervalFile& file : kIntervalFiles) {
            files.push_back({std::filesystem::path(file.fileName).stem().string(), file.frequency});
        }
    }
    return files;
}

std::string OctaveFolder(int octave) {
    return "octave" + std::to_string(octave);
}

std::vector<RenderedFile> RenderSoundSet(const timbres::Timbre& timbre,
                                         const std::string& soundFont) {
    std::vector<RenderedFile> rendered;
    for (const int octave : timbres::Octaves(timbre)) {
        // A synthesiser of its own for each octave: one that has played other octaves renders
        // differently (what a reset leaves of earlier voices), and each octave must come out
        // the same however many the timbre plays.
        std::unique_ptr<CSampledInstrument> instrument;
        if (timbre.source == timbres::Source::SoundFont) {
            instrument =
                std::make_unique<CSampledInstrument>(soundFont, timbre.program, timbre.velocity);
        }
        const std::vector<SoundFile> files = OctaveFiles(octave);
        std::vector<std::vector<double>> notes;
        for (const SoundFile& file : files) {
            notes.push_back(TunedNote(timbre, instrument.get(), file, octave));
        }
        const double lufs = SetLoudness(notes);
        for (std::size_t i = 0; i < files.size(); ++i) {
            rendered.push_back({files[i].stem, AtLoudness(notes[i], lufs)});
        }
    }
    return rendered;
}

std::string_view Extension(FileFormat format) {
    return format == FileFormat::Wav ? ".wav" : ".flac";
}

void WriteSoundSet(const std::filesystem::path& folder, const std::vector<RenderedFile>& files,
                   FileFormat format, std::string_view family) {
    const FileFormat other = format == FileFormat::Wav ? FileFormat::Flac : FileFormat::Wav;
    for (const RenderedFile& file : files) {
        const std::filesystem::path path = folder / (file.stem + std::string(Extension(format)));
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::remove(folder / (file.stem + std::string(Extension(other))));
        if (format == FileFormat::Flac) {
            flac_writer::Write(path, file.samples, kSampleRate);
        } else {
            WriteWave(path, file.samples);
        }
    }
    const std::filesystem::path familyFile = folder / "family.txt";
    std::ofstream text(familyFile, std::ios::binary | std::ios::trunc);
    text << family << '\n';
    text.close();
    if (!text) {
        throw std::runtime_error("could not write all of " + familyFile.string());
    }
}

} // namespace sound_set
