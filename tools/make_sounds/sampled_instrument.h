// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

// One General MIDI instrument of a SoundFont, played a note at a time at 44100 Hz through a
// FluidSynth synthesiser of its own: no reverb, no chorus, one thread, so that the same note
// renders to the same samples.
class CSampledInstrument {
public:
    // Throws std::runtime_error when the SoundFont cannot be loaded or lacks the program, naming
    // the cause FluidSynth gave. FluidSynth itself prints nothing.
    CSampledInstrument(const std::string& soundFont, int program, int velocity);
    ~CSampledInstrument();
    CSampledInstrument(const CSampledInstrument&) = delete;
    CSampledInstrument& operator=(const CSampledInstrument&) = delete;

    // One note sounding at `frequency` Hz as the SoundFont tunes it, mono, full scale 1.0:
    // `leadSamples` of silence, MIDI key `key` held for `holdSamples`, then released,
    // `totalSamples` in all. The key picks the preset's sample zone; the pitch wheel bends it to
    // the frequency (within an octave, to 0.15 cents). Only one voice of the note sounds, with its
    // vibrato, modulation LFO and pitch envelope taken off its pitch.
    std::vector<double> Play(double frequency, int key, std::size_t leadSamples,
                             std::size_t holdSamples, std::size_t totalSamples);

private:
    // Throws `message` with the first error FluidSynth reported, after silencing its log again.
    [[noreturn]] void Fail(const std::string& message);

    std::string m_fluidError; // FluidSynth's first error while this instrument lives
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> m_settings;
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> m_synth;
    int m_program;
    int m_velocity;
};
