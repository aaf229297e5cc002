// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/sampled_instrument.h"

#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kChannel = 0;
// The note is bent from its key to its frequency: a tuning table would move the key's pitch
// too, but FluidSynth picks the sample zone by the tuned pitch, and the zone must stay the key's.
constexpr int kBendRangeSemitones = 12;
constexpr int kBendCentre = 8192;

// The generators through which a SoundFont moves a voice's pitch while it sounds: vibrato,
// modulation LFO and pitch envelope.
constexpr std::array kPitchModulations{GEN_VIBLFOTOPITCH, GEN_MODLFOTOPITCH, GEN_MODENVTOPITCH};
// The most a voice can be attenuated (144 dB): silent in 16 bits.
constexpr float kSilentCentibels = 1440.0F;
constexpr int kMaxVoices = 64;

// Leaves one voice of the note sounding, with no pitch modulation. A preset may stack voices
// (the two channels of a stereo sample, detuned ensemble layers) whose sum beats; one of them
// holds its pitch as the sample does. FluidSynth has no call that stops one voice of a note, so
// the others are silenced instead.
void KeepOneVoice(fluid_synth_t* synth) {
    std::array<fluid_voice_t*, kMaxVoices> voices{};
    fluid_synth_get_voicelist(synth, voices.data(), kMaxVoices, -1);
    bool kept = false;
    for (fluid_voice_t* voice : voices) {
        if (voice == nullptr) {
            break;
        }
        if (!fluid_voice_is_on(voice)) {
            continue;
        }
        if (kept) {
            fluid_voice_gen_set(voice, GEN_ATTENUATION, kSilentCentibels);
            fluid_voice_update_param(voice, GEN_ATTENUATION);
            continue;
        }
        for (const int generator : kPitchModulations) {
            fluid_voice_gen_set(voice, generator, 0.0F);
            fluid_voice_update_param(voice, generator);
        }
        kept = true;
    }
}

void Check(int result, const char* what) {
    if (result == FLUID_FAILED) {
        throw std::runtime_error(std::string("FluidSynth: cannot ") + what);
    }
}

// FluidSynth logs to standard error by default; the tool reports failures itself, with the cause
// FluidSynth gave, so nothing of FluidSynth's own reaches the terminal. `error`, when given,
// collects the first error it reports.
void CollectFirstError(int, const char* message, void* data) {
    auto* first = static_cast<std::string*>(data);
    if (first->empty()) {
        *first = message;
    }
}

void RouteFluidLog(std::string* error) {
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    for (const int level : {FLUID_ERR, FLUID_PANIC}) {
        fluid_set_log_function(level, error == nullptr ? nullptr : CollectFirstError, error);
    }
}

void Discard(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

fluid_settings_t* QuietSettings() {
    RouteFluidLog(nullptr);
    // FluidSynth hands a file that is no SoundFont to libinstpatch, whose GLib assertions would
    // print beside the tool's own message.
    g_log_set_default_handler(Discard, nullptr);
    return new_fluid_settings();
}

} // namespace

CSampledInstrument::CSampledInstrument(const std::string& soundFont, int program, int velocity)
    : m_settings(QuietSettings(), delete_fluid_settings), m_synth(nullptr, delete_fluid_synth),
      m_program(program), m_velocity(velocity) {
    if (!m_settings) {
        throw std::runtime_error("FluidSynth: cannot make its settings");
    }
    RouteFluidLog(&m_fluidError);
    fluid_settings_setnum(m_settings.get(), "synth.sample-rate", 44100.0);
    fluid_settings_setint(m_settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(m_settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(m_settings.get(), "synth.cpu-cores", 1);
    // Only the samples of the chosen program are read from the (large) SoundFont.
    fluid_settings_setint(m_settings.get(), "synth.dynamic-sample-loading", 1);
    m_synth.reset(new_fluid_synth(m_settings.get()));
    if (!m_synth) {
        Fail("FluidSynth: cannot make a synthesiser");
    }
    if (fluid_synth_sfload(m_synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        Fail("cannot load the SoundFont " + soundFont);
    }
    if (fluid_synth_program_change(m_synth.get(), kChannel, program) == FLUID_FAILED ||
        fluid_synth_get_channel_preset(m_synth.get(), kChannel) == nullptr) {
        Fail("the SoundFont " + soundFont + " has no program " + std::to_string(program));
    }
}

CSampledInstrument::~CSampledInstrument() {
    RouteFluidLog(nullptr);
}

void CSampledInstrument::Fail(const std::string& message) {
    RouteFluidLog(nullptr);
    throw std::runtime_error(m_fluidError.empty() ? message : message + " (" + m_fluidError + ")");
}

std::vector<double> CSampledInstrument::Play(double frequency, int key, std::size_t leadSamples,
                                             std::size_t holdSamples, std::size_t totalSamples) {
    fluid_synth_t* synth = m_synth.get();
    // Every note starts from the same state: no voice left over, controllers at their defaults.
    Check(fluid_synth_system_reset(synth), "reset");
    Check(fluid_synth_program_change(synth, kChannel, m_program), "select the program");

    const double bendCents = 6900.0 + 1200.0 * std::log2(frequency / 440.0) - 100.0 * key;
    const long bend =
        kBendCentre + std::lround(bendCents / (100.0 * kBendRangeSemitones) * kBendCentre);
    if (bend < 0 || bend >= 2 * kBendCentre) {
        throw std::runtime_error("cannot bend key " + std::to_string(key) + " to " +
                                 std::to_string(frequency) + " Hz");
    }
    Check(fluid_synth_pitch_wheel_sens(synth, kChannel, kBendRangeSemitones), "set the bend range");
    Check(fluid_synth_pitch_bend(synth, kChannel, static_cast<int>(bend)), "bend");

    std::vector<double> samples(totalSamples, 0.0);
    std::vector<float> left(totalSamples);
    std::vector<float> right(totalSamples);
    const std::size_t held = std::min(holdSamples, totalSamples - leadSamples);
    const std::size_t released = totalSamples - leadSamples - held;
    Check(fluid_synth_noteon(synth, kChannel, key, m_velocity), "start the note");
    KeepOneVoice(synth);
    Check(fluid_synth_write_float(synth, static_cast<int>(held), left.data(), 0, 1, right.data(), 0,
                                  1),
          "render");
    fluid_synth_noteoff(synth, kChannel, key);
    Check(fluid_synth_write_float(synth, static_cast<int>(released), left.data(),
                                  static_cast<int>(held), 1, right.data(), static_cast<int>(held),
                                  1),
          "render");
    for (std::size_t n = 0; n < held + released; ++n) {
        samples[leadSamples + n] = 0.5 * (static_cast<double>(left[n]) + right[n]);
    }
    return samples;
}
