// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/tone_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tone_synth {
namespace {

struct Partial {
    int harmonic;
    double amplitude;
    double decaySeconds; // time constant of the partial's exponential decay
};

// A struck-string colour: the upper partials are weaker and die away sooner than the fundamental.
constexpr std::array<Partial, 8> kPianoPartials{{
    {1, 1.00, 1.10},
    {2, 0.55, 0.70},
    {3, 0.32, 0.50},
    {4, 0.20, 0.38},
    {5, 0.12, 0.30},
    {6, 0.08, 0.25},
    {7, 0.05, 0.21},
    {8, 0.03, 0.18},
}};
constexpr std::array<Partial, 1> kSinePartials{{{1, 1.00, 0.0}}};

// The partials' amplitudes add up to this fraction of full scale, so no sum of them can clip. The
// sine, all in its fundamental, stays lower to sound about as loud as the piano tone.
constexpr double kPianoLevel = 0.8;
constexpr double kSineLevel = 0.5;
constexpr double kAttackSeconds = 0.015;
constexpr double kReleaseSeconds = 0.2;
// Partials above this are left out, well below the Nyquist frequency.
constexpr double kHighestPartialHz = 12000.0;

// Raised-cosine ramps: both start and end with a zero slope, so the edges of the tone do not click.
double AttackGain(std::size_t n, std::size_t attackSamples) {
    if (n >= attackSamples) {
        return 1.0;
    }
    return 0.5 * (1.0 - std::cos(std::numbers::pi * static_cast<double>(n) /
                                 static_cast<double>(attackSamples)));
}

double ReleaseGain(std::size_t samplesToEnd, std::size_t releaseSamples) {
    // samplesToEnd is 0 on the last sample, whose gain is exactly 0.
    if (samplesToEnd >= releaseSamples) {
        return 1.0;
    }
    return 0.5 * (1.0 - std::cos(std::numbers::pi * static_cast<double>(samplesToEnd) /
                                 static_cast<double>(releaseSamples)));
}

// sin(2 pi f n / rate) with the phase reduced to one cycle in double precision before the sine,
// so that the fundamental stays exact over the whole tone.
double PartialSample(double frequency, std::size_t n) {
    const double cycles = frequency * static_cast<double>(n) / kSampleRate;
    return std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles)));
}

template <std::size_t Count>
std::vector<std::int16_t> Render(double frequency, const std::array<Partial, Count>& partials,
                                 double level) {
    double amplitudeSum = 0.0;
    for (const Partial& p : partials) {
        if (p.harmonic * frequency <= kHighestPartialHz) {
            amplitudeSum += p.amplitude;
        }
    }
    const double scale = level * 32767.0 / amplitudeSum;
    const auto attackSamples = static_cast<std::size_t>(kAttackSeconds * kSampleRate);
    const auto releaseSamples = static_cast<std::size_t>(kReleaseSeconds * kSampleRate);

    std::vector<std::int16_t> samples(kToneSamples);
    for (std::size_t n = 0; n < kToneSamples; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double value = 0.0;
        for (const Partial& p : partials) {
            const double partialFrequency = p.harmonic * frequency;
            if (partialFrequency > kHighestPartialHz) {
                continue;
            }
            const double decay = p.decaySeconds > 0.0 ? std::exp(-t / p.decaySeconds) : 1.0;
            value += p.amplitude * decay * PartialSample(partialFrequency, n);
        }
        const double gain =
            AttackGain(n, attackSamples) * ReleaseGain(kToneSamples - 1 - n, releaseSamples);
        samples[n] = static_cast<std::int16_t>(std::lround(value * gain * scale));
    }
    return samples;
}

} // namespace

std::vector<std::int16_t> SynthesiseTone(double frequency, Timbre timbre) {
    return timbre == Timbre::Harmonic ? Render(frequency, kPianoPartials, kPianoLevel)
                                      : Render(frequency, kSinePartials, kSineLevel);
}

} // namespace tone_synth
