// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/resample.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace resample {
namespace {

constexpr int kHalfTaps = 32;
constexpr int kTableSteps = 1024; // kernel values per input sample

// The Blackman-windowed sinc kernel at kTableSteps points per sample, kHalfTaps samples each side;
// the cutoff at 0.95 of the Nyquist frequency keeps a raised tone from folding over.
class Kernel {
public:
    Kernel() {
        constexpr double kCutoff = 0.95;
        for (int i = 0; i <= kHalfTaps * kTableSteps; ++i) {
            const double x = static_cast<double>(i) / kTableSteps;
            const double sinc = x == 0.0 ? 1.0
                                         : std::sin(std::numbers::pi * kCutoff * x) /
                                               (std::numbers::pi * kCutoff * x);
            const double phase = std::numbers::pi * (x / kHalfTaps + 1.0);
            const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
            m_values[static_cast<std::size_t>(i)] = kCutoff * sinc * window;
        }
    }

    // The kernel at distance |x| < kHalfTaps, interpolated linearly between table points.
    double operator()(double x) const {
        const double position = std::abs(x) * kTableSteps;
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        return m_values[index] + fraction * (m_values[index + 1] - m_values[index]);
    }

private:
    std::array<double, kHalfTaps * kTableSteps + 2> m_values{};
};

} // namespace

std::vector<double> Stretch(const std::vector<double>& samples, double ratio) {
    if (!(ratio >= 0.9 && ratio <= 1.1)) {
        throw std::invalid_argument("resampling ratio out of range");
    }
    static const Kernel kernel;
    const auto size = static_cast<long>(samples.size());
    std::vector<double> stretched(samples.size(), 0.0);
    for (long n = 0; n < size; ++n) {
        const double position = static_cast<double>(n) * ratio;
        const auto centre = static_cast<long>(std::floor(position));
        double sum = 0.0;
        for (long k = centre - kHalfTaps + 1; k <= centre + kHalfTaps; ++k) {
            if (k >= 0 && k < size) {
                sum += samples[static_cast<std::size_t>(k)] *
                       kernel(position - static_cast<double>(k));
            }
        }
        stretched[static_cast<std::size_t>(n)] = sum;
    }
    return stretched;
}

} // namespace resample
