// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/sampled_instrument.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kChannel = 0;
constexpr int kVelocity = 96;
// The tuning program that the channel is switched to; any free bank and program number does.
constexpr int kTuningBank = 0;
constexpr int kTuningProgram = 0;

void Check(int result, const char* what) {
    if (result == FLUID_FAILED) {
        throw std::runtime_error(std::string("FluidSynth: cannot ") + what);
    }
}

} // namespace

CSampledInstrument::CSampledInstrument(const std::string& soundFont, int program)
    : m_settings(new_fluid_settings(), delete_fluid_settings), m_synth(nullptr, delete_fluid_synth),
      m_program(program) {
    if (!m_settings) {
        throw std::runtime_error("FluidSynth: cannot make its settings");
    }
    // FluidSynth's warnings (about unused MIDI drivers and the like) are not ours to show.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_settings_setnum(m_settings.get(), "synth.sample-rate", 44100.0);
    fluid_settings_setint(m_settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(m_settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(m_settings.get(), "synth.cpu-cores", 1);
    // Only the samples of the chosen program are read from the (large) SoundFont.
    fluid_settings_setint(m_settings.get(), "synth.dynamic-sample-loading", 1);
    m_synth.reset(new_fluid_synth(m_settings.get()));
    if (!m_synth) {
        throw std::runtime_error("FluidSynth: cannot make a synthesiser");
    }
    if (fluid_synth_sfload(m_synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        throw std::runtime_error("cannot load the SoundFont " + soundFont);
    }
    if (fluid_synth_program_change(m_synth.get(), kChannel, program) == FLUID_FAILED ||
        fluid_synth_get_channel_preset(m_synth.get(), kChannel) == nullptr) {
        throw std::runtime_error("the SoundFont " + soundFont + " has no program " +
                                 std::to_string(program));
    }
}

CSampledInstrument::~CSampledInstrument() = default;

std::vector<double> CSampledInstrument::Play(double frequency, std::size_t leadSamples,
                                             std::size_t holdSamples, std::size_t totalSamples) {
    fluid_synth_t* synth = m_synth.get();
    // Every note starts from the same state: no voice left over, controllers at their defaults.
    Check(fluid_synth_system_reset(synth), "reset");
    Check(fluid_synth_program_change(synth, kChannel, m_program), "select the program");

    const double cents = 6900.0 + 1200.0 * std::log2(frequency / 440.0);
    const int key = std::clamp(static_cast<int>(std::lround(cents / 100.0)), 0, 127);
    std::array<double, 128> pitches{};
    for (int k = 0; k < 128; ++k) {
        pitches[static_cast<std::size_t>(k)] = 100.0 * k;
    }
    pitches[static_cast<std::size_t>(key)] = cents;
    Check(fluid_synth_activate_key_tuning(synth, kTuningBank, kTuningProgram, "exact",
                                          pitches.data(), 0),
          "make the tuning");
    Check(fluid_synth_activate_tuning(synth, kChannel, kTuningBank, kTuningProgram, 0),
          "apply the tuning");

    std::vector<double> samples(totalSamples, 0.0);
    std::vector<float> left(totalSamples);
    std::vector<float> right(totalSamples);
    const std::size_t held = std::min(holdSamples, totalSamples - leadSamples);
    const std::size_t released = totalSamples - leadSamples - held;
    Check(fluid_synth_noteon(synth, kChannel, key, kVelocity), "start the note");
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
