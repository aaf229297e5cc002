// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sounds/tone_measure.h"

#include <algorithm>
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

    // Goertzel's recurrence in double precision; a full-scale sine gives 32768 * windowSum / 2.
    double Magnitude(double frequency, double samplesPerSec) const {
        if (m_windowSum == 0.0) {
            return 0.0;
        }
        const double coefficient =
            2.0 * std::cos(2.0 * std::numbers::pi * frequency / samplesPerSec);
        double previous = 0.0;
        double beforePrevious = 0.0;
        for (const double value : m_values) {
            const double current = value + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        const double power = previous * previous + beforePrevious * beforePrevious -
                             coefficient * previous * beforePrevious;
        return std::sqrt(std::max(power, 0.0)) / (32768.0 * m_windowSum / 2.0);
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
    auto magnitude = [&](double f) { return signal.Magnitude(f, samplesPerSec); };
    // The grid is fine enough to land inside the main lobe of any peak of a tone a second long
    // (the Hann main lobe is 4 / duration wide), where the magnitude has a single maximum.
    constexpr double kGridStep = 0.2;
    double best = low;
    double bestMagnitude = -1.0;
    for (double f = low; f <= high + 1e-9; f += kGridStep) {
        const double m = magnitude(f);
        if (m > bestMagnitude) {
            best = f;
            bestMagnitude = m;
        }
    }
    double a = std::max(low, best - kGridStep);
    double b = std::min(high, best + kGridStep);
    const double inverseGolden = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - inverseGolden * (b - a);
    double d = a + inverseGolden * (b - a);
    double mc = magnitude(c);
    double md = magnitude(d);
    while (b - a > 1e-5) {
        if (mc > md) {
            b = d;
            d = c;
            md = mc;
            c = b - inverseGolden * (b - a);
            mc = magnitude(c);
        } else {
            a = c;
            c = d;
            mc = md;
            d = a + inverseGolden * (b - a);
            md = magnitude(d);
        }
    }
    return (a + b) / 2.0;
}

} // namespace tone_measure
