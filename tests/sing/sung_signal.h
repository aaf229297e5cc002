// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace singtest {

enum class Voice { Sine, Vowel };

// A held note as a singer gives it: silence, an onset that slides up to the pitch, the pitch
// held (with vibrato when asked), and silence again; or a glide that never settles; with noise
// over all of it when asked.
struct SungNote {
    double hz = 440;
    Voice voice = Voice::Sine;
    double vibratoCents = 0; // half the swing
    double vibratoHz = 5.5;
    double lead = 0.3;          // seconds of silence before the onset
    double held = 1.2;          // seconds of sound
    double tail = 0.3;          // seconds of silence after it
    double onsetSlideCents = 0; // the onset starts this far below and reaches the pitch in 0.15 s
    double glideCents = 0;      // the pitch moves this far over the whole sound, steadily
    double level = 0.3;         // peak of the sound, full scale 1
    double noiseSnrDb = 0;      // white noise this far below the sound's RMS (0 for none), over all
    bool noiseOnly = false;     // the sound is noise alone
    int sampleRate = 44100;
    unsigned seed = 1;
};

std::vector<float> Render(const SungNote& note);

// A 16-bit PCM WAV file of the samples, the same in each channel.
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              int channels = 1);

} // namespace singtest
