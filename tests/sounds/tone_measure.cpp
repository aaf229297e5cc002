// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sounds/tone_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "window/recording_file.h"

namespace tone_measure {

Tone ReadTone(const std::string& path) {
    CRecordingFile reader(path);
    Tone tone;
    reader.GetFormat(tone.samplesPerSec, tone.bitsPerSample, tone.channels);
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> block(64 * 1024);
    for (;;) {
        auto length = static_cast<std::uint32_t>(block.size());
        reader.Read(block.data(), length);
        if (length == 0) {
            break;
        }
        bytes.insert(bytes.end(), block.begin(), block.begin() + length);
    }
    tone.samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < tone.samples.size(); ++i) {
        tone.samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return tone;
}

namespace {

// How many frequencies one pass over the samples measures: their recurrences are independent, so
// running them side by side keeps the processor busy where a single one waits on its previous
// step.
constexpr std::size_t kLanes = 8;
using Lanes = std::array<double, kLanes>;

// The samples of one stretch multiplied by a Hann window, made once for many frequencies.
class WindowedSignal {
public:
    WindowedSignal(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count) {
        if (count == 0 || first + count > samples.size()) {
            count = samples.size() - std::min(first, samples.size());
        }
        m_values.resize(count);
        for (std::size_t n = 0; n < count; ++n) {
            const double window =
                count < 2 ? 1.0
                          : 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                                 static_cast<double>(count - 1));
            m_values[n] = window * samples[first + n];
            m_windowSum += window;
        }
    }

    // Goertzel's recurrence in double precision, for each frequency exactly as if it ran alone;
    // a full-scale sine gives 32768 * windowSum / 2.
    Lanes Magnitudes(const Lanes& frequencies, double samplesPerSec) const {
        Lanes magnitudes{};
        if (m_windowSum == 0.0) {
            return magnitudes;
        }
        Lanes coefficients{};
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            coefficients[lane] =
                2.0 * std::cos(2.0 * std::numbers::pi * frequencies[lane] / samplesPerSec);
        }
        Lanes previous{};
        Lanes beforePrevious{};
        for (const double value : m_values) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const double current =
                    value + coefficients[lane] * previous[lane] - beforePrevious[lane];
                beforePrevious[lane] = previous[lane];
                previous[lane] = current;
            }
        }
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const double power = previous[lane] * previous[lane] +
                                 beforePrevious[lane] * beforePrevious[lane] -
                                 coefficients[lane] * previous[lane] * beforePrevious[lane];
            magnitudes[lane] = std::sqrt(std::max(power, 0.0)) / (32768.0 * m_windowSum / 2.0);
        }
        return magnitudes;
    }

    double Magnitude(double frequency, double samplesPerSec) const {
        Lanes frequencies{};
        frequencies.fill(frequency);
        return Magnitudes(frequencies, samplesPerSec)[0];
    }

    // The magnitude at each of `frequencies`, any number of them.
    std::vector<double> Magnitudes(const std::vector<double>& frequencies,
                                   double samplesPerSec) const {
        std::vector<double> magnitudes(frequencies.size());
        for (std::size_t first = 0; first < frequencies.size(); first += kLanes) {
            Lanes batch{};
            batch.fill(frequencies[first]);
            const std::size_t count = std::min(kLanes, frequencies.size() - first);
            std::copy_n(frequencies.begin() + static_cast<std::ptrdiff_t>(first), count,
                        batch.begin());
            const Lanes measured = Magnitudes(batch, samplesPerSec);
            std::copy_n(measured.begin(), count,
                        magnitudes.begin() + static_cast<std::ptrdiff_t>(first));
        }
        return magnitudes;
    }

private:
    std::vector<double> m_values;
    double m_windowSum = 0.0;
};

} // namespace

double WindowedMagnitude(const std::vector<std::int16_t>& samples, double frequency,
                         double samplesPerSec, std::size_t first, std::size_t count) {
    return WindowedSignal(samples, first, count).Magnitude(frequency, samplesPerSec);
}

double PeakFrequency(const std::vector<std::int16_t>& samples, double samplesPerSec, double low,
                     double high, std::size_t first, std::size_t count) {
    const WindowedSignal signal(samples, first, count);
    // The grid is fine enough to land inside the main lobe of any peak of a tone a second long
    // (the Hann main lobe is 4 / duration wide), where the magnitude has a single maximum.
    constexpr double kGridStep = 0.2;
    std::vector<double> grid;
    for (double f = low; f <= high + 1e-9; f += kGridStep) {
        grid.push_back(f);
    }
    if (grid.empty()) {
        grid.push_back(low);
    }
    const std::vector<double> gridMagnitudes = signal.Magnitudes(grid, samplesPerSec);
    const std::size_t best = static_cast<std::size_t>(
        std::max_element(gridMagnitudes.begin(), gridMagnitudes.end()) - gridMagnitudes.begin());
    // Within the lobe the bracket is narrowed around the largest of evenly spaced points inside
    // it, each pass to 2 / (kLanes + 1) of its width, down to 1e-5 Hz.
    double a = std::max(low, grid[best] - kGridStep);
    double b = std::min(high, grid[best] + kGridStep);
    while (b - a > 1e-5) {
        Lanes inside{};
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            inside[lane] = a + (b - a) * static_cast<double>(lane + 1) / (kLanes + 1);
        }
        const Lanes measured = signal.Magnitudes(inside, samplesPerSec);
        const auto largest = static_cast<std::size_t>(
            std::max_element(measured.begin(), measured.end()) - measured.begin());
        const double width = b - a;
        b = a + width * static_cast<double>(largest + 2) / (kLanes + 1);
        a = a + width * static_cast<double>(largest) / (kLanes + 1);
    }
    return (a + b) / 2.0;
}

} // namespace tone_measure
