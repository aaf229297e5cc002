// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sing/sung_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>

namespace singtest {

namespace {

// An open "a": harmonics falling off by 6 dB an octave, lifted near its first three formants.
double VowelWeight(double hz) {
    const double formants[3][2] = {{730, 90}, {1090, 110}, {2440, 170}};
    // The floor keeps harmonics far from the peaks in the sound; at 730 Hz the weight is about
    // 1.05, since the neighbouring peak adds under 0.01.
    double lift = 0.05;
    for (const auto& [centre, width] : formants) {
        lift += std::exp(-0.5 * std::pow((hz - centre) / width, 2));
    }
    return lift;
}

double Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

} // namespace

// The same seed gives the same samples, as long as the order of the random draws below stays the
// same.
std::vector<float> Render(const SungNote& note) {
    const double rate = note.sampleRate;
    const auto lead = static_cast<std::size_t>(note.lead * rate);
    const auto held = static_cast<std::size_t>(note.held * rate);
    const auto tail = static_cast<std::size_t>(note.tail * rate);
    std::vector<float> out(lead + held + tail, 0.0F);
    std::mt19937 random(note.seed);
    std::normal_distribution<double> gauss(0, 1);

    double phase = 0;
    const double vibratoPhase = std::uniform_real_distribution<double>(0, 2)(random);
    std::vector<double> weights;
    for (std::size_t i = 0; i < held; ++i) {
        const double t = static_cast<double>(i) / rate;
        double cents = note.vibratoCents *
                           std::sin(2 * std::numbers::pi * (note.vibratoHz * t + vibratoPhase)) +
                       note.glideCents * (t / note.held - 0.5);
        if (t < 0.15) {
            cents -= note.onsetSlideCents * (1 - t / 0.15);
        }
        const double hz = note.hz * std::exp2(cents / 1200);
        // The phase is summed sample by sample because the pitch moves; multiplying the current hz
        // by t would make the wave jump.
        phase += 2 * std::numbers::pi * hz / rate;
        // 10 ms fades keep the edges from clicking.
        const double fade = std::min({1.0, t / 0.01, (note.held - t) / 0.01});
        double value = 0;
        if (note.noiseOnly) {
            value = gauss(random) * 0.3;
        } else if (note.voice == Voice::Sine) {
            value = std::sin(phase);
        } else {
            // Harmonics are counted and weighted from note.hz, not the moving hz, so none comes or
            // goes during vibrato. At 440 Hz the 5000 Hz limit stops at the 11th, 4840 Hz; the
            // other limit stays 500 Hz below half the sample rate.
            for (int k = 1; k * note.hz < std::min(5000.0, rate / 2 - 500); ++k) {
                value += VowelWeight(k * note.hz) / k * std::sin(k * phase);
            }
        }
        out[lead + i] = static_cast<float>(value * fade);
    }
    double peak = 0;
    for (const float sample : out) {
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    for (float& sample : out) {
        // A silent render has a peak of 0, which must not be divided by.
        sample = peak > 0 ? static_cast<float>(sample * note.level / peak) : 0.0F;
    }
    if (note.noiseSnrDb > 0) {
        // The RMS is taken over the held part alone, as the silence around it would lower it. 15
        // dB gives a factor of about 0.178. Added after the scaling, the noise can lift samples
        // above note.level.
        const double noise = Rms(out, lead, lead + held) * std::pow(10, -note.noiseSnrDb / 20);
        for (float& sample : out) {
            sample += static_cast<float>(noise * gauss(random));
        }
    }
    return out;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              int channels) {
    std::ofstream file(path, std::ios::binary);
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const auto dataBytes =
        static_cast<std::uint32_t>(samples.size() * 2 * static_cast<std::size_t>(channels));
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put(36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * 2 * channels), 4);
    put(static_cast<std::uint32_t>(2 * channels), 2);
    put(16, 2);
    file.write("data", 4);
    put(dataBytes, 4);
    for (const float sample : samples) {
        // Clamping first keeps noise peaks beyond full scale from wrapping round in 16 bits: 1.2
        // becomes 32767.
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767));
        for (int channel = 0; channel < channels; ++channel) {
            put(static_cast<std::uint16_t>(value), 2);
        }
    }
}

} // namespace singtest
