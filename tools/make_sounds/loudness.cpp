// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace loudness {
namespace {

using State = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

// Measures loudness with libebur128 and averages two readings of the same note. Each reading feeds
// the samples into a fresh mono state, so neither affects the other. 16-bit input is first scaled
// to doubles and then takes the same path. Any failure of the library becomes an exception.
State MakeState(unsigned long sampleRate, int mode) {
    State state(ebur128_init(1, sampleRate, mode), [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) {
        throw std::runtime_error("cannot measure loudness");
    }
    return state;
}

void Check(int result) {
    if (result != EBUR128_SUCCESS) {
        throw std::runtime_error("cannot measure loudness");
    }
}

// Feeds the note in 10 ms steps, 441 samples at 44100 Hz, and reads the momentary value after
// each, because the library reports only the latest window. The last step may be shorter. Without
// samples the result is minus infinity.
double LoudestMomentaryLufs(const std::vector<double>& samples, unsigned long sampleRate) {
    const State state = MakeState(sampleRate, EBUR128_MODE_M);
    const std::size_t hop = sampleRate / 100;
    double loudest = -HUGE_VAL;
    for (std::size_t first = 0; first < samples.size(); first += hop) {
        Check(ebur128_add_frames_double(state.get(), samples.data() + first,
                                        std::min(hop, samples.size() - first)));
        double lufs = 0.0;
        Check(ebur128_loudness_momentary(state.get(), &lufs));
        loudest = std::max(loudest, lufs);
    }
    return loudest;
}

// Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
std::vector<double> FromSixteenBit(const std::vector<std::int16_t>& samples) {
    std::vector<double> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(),
                   [](std::int16_t s) { return s / 32768.0; });
    return values;
}

double IntegratedLufs(const std::vector<double>& samples, unsigned long sampleRate) {
    const State state = MakeState(sampleRate, EBUR128_MODE_I);
    Check(ebur128_add_frames_double(state.get(), samples.data(), samples.size()));
    double lufs = 0.0;
    Check(ebur128_loudness_global(state.get(), &lufs));
    return lufs;
}

} // namespace

// Readings of -20 and -16 LUFS give -18; minus infinity in one makes the mean minus infinity.
double HeardLufs(const std::vector<double>& samples, unsigned long sampleRate) {
    return (IntegratedLufs(samples, sampleRate) + LoudestMomentaryLufs(samples, sampleRate)) / 2.0;
}

double HeardLufs(const std::vector<std::int16_t>& samples, unsigned long sampleRate) {
    return HeardLufs(FromSixteenBit(samples), sampleRate);
}

} // namespace loudness
