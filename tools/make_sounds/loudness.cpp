// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace loudness {

double IntegratedLufs(const std::vector<double>& samples, unsigned long sampleRate) {
    const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(1, sampleRate, EBUR128_MODE_I), [](ebur128_state* s) { ebur128_destroy(&s); });
    double lufs = 0.0;
    if (!state ||
        ebur128_add_frames_double(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS ||
        ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) {
        throw std::runtime_error("cannot measure loudness");
    }
    return lufs;
}

double IntegratedLufs(const std::vector<std::int16_t>& samples, unsigned long sampleRate) {
    std::vector<double> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(),
                   [](std::int16_t s) { return s / 32768.0; });
    return IntegratedLufs(values, sampleRate);
}

} // namespace loudness
