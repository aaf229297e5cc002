// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sing {

// One analysis step of the input: the pitch aubio hears in the window that ends with this hop,
// how sure it is, and how loud the hop itself is.
struct PitchFrame {
    double startSeconds = 0; // where the hop begins in the input
    double hz = 0;           // 0 when no pitch was found
    double confidence = 0; // 0..1; for the yin methods one minus the dip of the difference function
    double levelDb = -200; // RMS of the hop in dB below full scale
};

// aubio's pitch detection over blocks of any size: a window of about 46 ms moved on in hops of an
// eighth of it. Methods "yin" and "yinfast" are what Sing uses; "default" (aubio's yinfft) is
// kept for comparison in the benchmark.
class CPitchTrack {
public:
    CPitchTrack(int sampleRate, const std::string& method = "yinfast");
    ~CPitchTrack();
    CPitchTrack(const CPitchTrack&) = delete;
    CPitchTrack& operator=(const CPitchTrack&) = delete;

    int SampleRate() const { return m_sampleRate; }
    int HopSize() const { return m_hopSize; }
    double HopSeconds() const { return static_cast<double>(m_hopSize) / m_sampleRate; }

    // The frames completed by these samples, in order.
    std::vector<PitchFrame> Push(std::span<const float> samples);

private:
    struct Aubio;
    int m_sampleRate;
    int m_hopSize;
    std::unique_ptr<Aubio> m_aubio;
    std::vector<float> m_pending;
    long long m_hopsDone = 0;
};

} // namespace sing
