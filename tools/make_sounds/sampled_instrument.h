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
    // Throws std::runtime_error when the SoundFont cannot be loaded or lacks the program.
    CSampledInstrument(const std::string& soundFont, int program);
    ~CSampledInstrument();
    CSampledInstrument(const CSampledInstrument&) = delete;
    CSampledInstrument& operator=(const CSampledInstrument&) = delete;

    // One note sounding at `frequency` Hz as the SoundFont tunes it, mono, full scale 1.0:
    // `leadSamples` of silence, the key held for `holdSamples`, then released, `totalSamples` in
    // all. The key nearest the frequency is retuned to it in double-precision cents.
    std::vector<double> Play(double frequency, std::size_t leadSamples, std::size_t holdSamples,
                             std::size_t totalSamples);

private:
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> m_settings;
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> m_synth;
    int m_program;
};
