// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

// A stereo 16-bit tone whose first frame is not silent and whose two channels differ, so that
// a recording shows where it starts and whether channels or samples moved.
inline std::vector<std::uint8_t> StereoTone(std::size_t frames, double frequency = 440.0,
                                            double rate = 44100.0) {
    std::vector<std::uint8_t> bytes(frames * 4);
    for (std::size_t n = 0; n < frames; ++n) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate;
        const auto left = static_cast<std::int16_t>(std::lround(9000.0 * std::cos(phase)));
        const auto right = static_cast<std::int16_t>(std::lround(-5000.0 * std::cos(phase * 1.5)));
        std::memcpy(&bytes[n * 4], &left, 2);
        std::memcpy(&bytes[n * 4 + 2], &right, 2);
    }
    return bytes;
}

// The sample bytes of a 44-byte-header WAV file, as the writer makes them.
inline std::vector<std::uint8_t> WaveSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return bytes.size() < 44 ? std::vector<std::uint8_t>{}
                             : std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end());
}

// Whether the 16-bit stereo frame at `frame` is silent.
inline bool SilentFrame(const std::uint8_t* frame) {
    return frame[0] == 0 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0;
}

// The frames of a 16-bit stereo recording that are not silent, joined. StereoTone has no silent
// frame, so this is exactly what was played, whatever silence a pause, a late buffer or the
// time before and after the sound put around and between its parts.
inline std::vector<std::uint8_t> SoundingFrames(const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> sounding;
    for (std::size_t i = 0; i + 4 <= samples.size(); i += 4) {
        if (!SilentFrame(&samples[i])) {
            sounding.insert(sounding.end(), samples.begin() + static_cast<long>(i),
                            samples.begin() + static_cast<long>(i + 4));
        }
    }
    return sounding;
}

// The longest run of silent frames between the first and the last sounding frame.
inline std::size_t LongestInnerSilence(const std::vector<std::uint8_t>& samples) {
    std::size_t longest = 0;
    std::size_t run = 0;
    bool sounded = false;
    for (std::size_t i = 0; i + 4 <= samples.size(); i += 4) {
        if (!SilentFrame(&samples[i])) {
            if (sounded) {
                longest = std::max(longest, run);
            }
            sounded = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return longest;
}
