// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sounds/set_measure.h"

#include <ebur128.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "tests/sounds/tone_measure.h"

namespace set_measure {
namespace {

// Measures a 16-bit mono note from its raw samples and keeps no state between calls. Times in
// seconds become sample counts through this helper, which rounds to the nearest one, so 0.3 s is
// 13230 samples. The pitch and brightness measures start at the onset and stop at the release or
// the end of the samples, whichever comes first, while the loudness ones feed the whole vector to
// a fresh libebur128 state.
constexpr auto Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Bins this far below the strongest (60 dB) are the quantisation noise's, not the note's.
constexpr double kCentroidFloor = 1e-3;

using EbuState = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

// The library's destroy call takes a pointer to the pointer, so the deleter passes the address of
// its own copy. unique_ptr skips the deleter for null, so a failed start can simply throw.
EbuState MakeEbuState(int mode) {
    EbuState state(ebur128_init(1, static_cast<unsigned long>(kSampleRate), mode),
                   [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) {
        throw std::runtime_error("libebur128 cannot start");
    }
    return state;
}

// In-place iterative radix-2 transform; the size must be a power of two.
void Transform(std::vector<std::complex<double>>& values) {
    const std::size_t size = values.size();
    // Bit-reversal reordering: j counts with its carry running from the top bit down. For size 8,
    // i = 1, 2, 3 gives j = 4, 2, 6, so 1 swaps with 4 and 3 with 6; testing i < j keeps a pair
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j |= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const std::complex<double> step =
            std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < size; start += length) {
            std::complex<double> twiddle = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> odd = twiddle * values[start + k + length / 2];
                // The difference is stored first, because the next line overwrites the even term
                // that both need.
                values[start + k + length / 2] = values[start + k] - odd;
                values[start + k] += odd;
                twiddle *= step;
            }
        }
    }
}

} // namespace

// Widening to int gives -32768 an absolute value and leaves room for the factor 100. With a peak
// of 20000 the first sample at 200 or beyond is taken; silence or an empty vector gives 0.
std::size_t Onset(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t v : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    std::size_t n = 0;
    while (n < samples.size() && std::abs(static_cast<int>(samples[n])) * 100 < peak) {
        ++n;
    }
    return n;
}

std::vector<double> WindowCents(const std::vector<std::int16_t>& samples, double nominal) {
    const std::size_t release = std::min(samples.size(), Samples(kReleaseSeconds));
    const std::size_t length = Samples(kWindowSeconds);
    // Wide enough for any note worth measuring (40 cents), narrow enough to keep off the
    // neighbouring partials of a 300 ms window.
    const double range = nominal * (std::exp2(40.0 / 1200.0) - 1.0);
    std::vector<double> cents;
    // With the onset at 0 and the full 1.2 s present, windows start at samples 4410 to 39690, nine
    // in all. A note too short for one window gives an empty result.
    for (std::size_t first = Onset(samples) + Samples(kFirstWindowSeconds);
         first + length <= release; first += Samples(kWindowStepSeconds)) {
        const double hertz = tone_measure::PeakFrequency(samples, kSampleRate, nominal - range,
                                                         nominal + range, first, length);
        cents.push_back(1200.0 * std::log2(hertz / nominal));
    }
    return cents;
}

double IntegratedLufs(const std::vector<std::int16_t>& samples) {
    const EbuState state = MakeEbuState(EBUR128_MODE_I);
    double lufs = 0.0;
    if (ebur128_add_frames_short(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS ||
        ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) {
        throw std::runtime_error("cannot measure integrated loudness");
    }
    return lufs;
}

double LoudestMomentaryLufs(const std::vector<std::int16_t>& samples) {
    const EbuState state = MakeEbuState(EBUR128_MODE_M);
    const std::size_t hop = Samples(0.01);
    double loudest = -HUGE_VAL;
    // Each 10 ms hop (441 samples) slides the library's 400 ms window forward before it is read;
    // the last hop may be shorter.
    for (std::size_t first = 0; first < samples.size(); first += hop) {
        const std::size_t count = std::min(hop, samples.size() - first);
        double lufs = 0.0;
        if (ebur128_add_frames_short(state.get(), samples.data() + first, count) !=
                EBUR128_SUCCESS ||
            ebur128_loudness_momentary(state.get(), &lufs) != EBUR128_SUCCESS) {
            throw std::runtime_error("cannot measure momentary loudness");
        }
        loudest = std::max(loudest, lufs);
    }
    return loudest;
}

double SpectralCentroid(const std::vector<std::int16_t>& samples) {
    const std::size_t first = Onset(samples);
    const std::size_t count = std::min(samples.size(), Samples(kReleaseSeconds)) - first;
    // Zero padding up to a power of two suits Transform: 52920 samples become 65536 values, with
    // bins about 0.673 Hz apart.
    std::vector<std::complex<double>> values(std::bit_ceil(count));
    for (std::size_t n = 0; n < count; ++n) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                                   static_cast<double>(count - 1));
        values[n] = window * samples[first + n];
    }
    Transform(values);
    const double binHz = kSampleRate / static_cast<double>(values.size());
    const auto top = static_cast<std::size_t>(10000.0 / binHz);
    double strongest = 0.0;
    // Bin 0 is left out, so a constant offset counts neither as the strongest bin nor in the mean.
    for (std::size_t bin = 1; bin <= top; ++bin) {
        strongest = std::max(strongest, std::abs(values[bin]));
    }
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t bin = 1; bin <= top; ++bin) {
        const double magnitude = std::abs(values[bin]);
        if (magnitude < kCentroidFloor * strongest) {
            continue;
        }
        weighted += magnitude * static_cast<double>(bin) * binHz;
        total += magnitude;
    }
    return weighted / total;
}

} // namespace set_measure
