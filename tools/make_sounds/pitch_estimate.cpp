// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/pitch_estimate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pitch_estimate {

namespace {

// |X(bin)| of the windowed samples zero-padded to kPaddedLength points, by Goertzel's recurrence.
double BinMagnitude(const std::vector<double>& windowed, long bin) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * static_cast<double>(bin) /
                                              static_cast<double>(kPaddedLength));
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const double value : windowed) {
        const double current = value + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return std::sqrt(std::max(power, 0.0));
}

// The peak of the Hann-windowed stretch `length` samples long from `first`.
double PeakNear(const std::vector<double>& samples, std::size_t first, std::size_t length,
                double sampleRate, double nominal, double searchHz) {
    std::vector<double> windowed(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                              static_cast<double>(length - 1));
        windowed[n] = w * samples[first + n];
    }

    // Only the bins near the nominal frequency of the zero-padded transform are needed; each is
    // a Goertzel pass over the windowed samples (the padding adds nothing to the sums). A coarse
    // pass every 8 bins lands inside the peak's main lobe (13 Hz wide for 300 ms), the fine pass
    // finds its top.
    const double binHz = sampleRate / static_cast<double>(kPaddedLength);
    const auto lowBin = static_cast<long>(std::floor((nominal - searchHz) / binHz));
    const auto highBin = static_cast<long>(std::ceil((nominal + searchHz) / binHz));
    constexpr long kCoarseStep = 8;
    long coarsePeak = lowBin;
    double coarseMagnitude = -1.0;
    for (long bin = lowBin; bin <= highBin; bin += kCoarseStep) {
        const double m = BinMagnitude(windowed, bin);
        if (m > coarseMagnitude) {
            coarsePeak = bin;
            coarseMagnitude = m;
        }
    }
    long peak = coarsePeak;
    double centre = coarseMagnitude;
    for (long bin = coarsePeak - kCoarseStep; bin <= coarsePeak + kCoarseStep; ++bin) {
        const double m = BinMagnitude(windowed, bin);
        if (m > centre) {
            peak = bin;
            centre = m;
        }
    }
    const double left = BinMagnitude(windowed, peak - 1);
    const double right = BinMagnitude(windowed, peak + 1);
    const double curvature = left - 2.0 * centre + right;
    const double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    return (static_cast<double>(peak) + offset) * binHz;
}

} // namespace

std::size_t Onset(const std::vector<double>& samples) {
    double peak = 0.0;
    for (const double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak == 0.0) {
        return 0;
    }
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [&](double s) { return std::abs(s) >= kOnsetFraction * peak; });
    return static_cast<std::size_t>(first - samples.begin());
}

std::vector<double> HeldFundamentals(const std::vector<double>& samples, double sampleRate,
                                     double nominal, std::size_t release, double searchHz) {
    const auto seconds = [&](double s) {
        return static_cast<std::size_t>(std::lround(s * sampleRate));
    };
    const std::size_t length = seconds(kHeldWindowSeconds);
    release = std::min(release, samples.size());
    std::vector<double> fundamentals;
    for (std::size_t first = Onset(samples) + seconds(kHeldFirstSeconds); first + length <= release;
         first += seconds(kHeldStepSeconds)) {
        fundamentals.push_back(PeakNear(samples, first, length, sampleRate, nominal, searchHz));
    }
    return fundamentals;
}

} // namespace pitch_estimate
