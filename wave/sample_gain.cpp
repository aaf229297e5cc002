// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/sample_gain.h"

#include <algorithm>
#include <cmath>

namespace sample_gain {
namespace {

// Little-endian signed samples of `width` bytes.
void ScaleSigned(std::uint8_t* bytes, std::uint32_t length, unsigned width, double factor) {
    // For 2 bytes this is 32767, and the lowest value is -32768. The 64-bit shift leaves room for
    // 4-byte samples.
    const auto top = static_cast<double>((std::int64_t{1} << (8 * width - 1)) - 1);
    for (std::uint32_t at = 0; at + width <= length; at += width) {
        std::uint32_t raw = 0;
        for (unsigned b = 0; b < width; ++b) {
            raw |= static_cast<std::uint32_t>(bytes[at + b]) << (8 * b);
        }
        // Sign-extend from the sample's top bit.
        const unsigned shift = 32 - 8 * width;
        // For 3 bytes the shift is 8: raw 0x00FFFFFF becomes 0xFFFFFF00, and shifting back copies
        // the sign down, giving -1.
        const auto value = static_cast<std::int32_t>(raw << shift) >> shift;
        // Clamped while still a double, since converting an out-of-range double to an integer is
        // undefined.
        const auto scaled =
            static_cast<std::int64_t>(std::clamp(std::round(value * factor), -top - 1.0, top));
        for (unsigned b = 0; b < width; ++b) {
            bytes[at + b] =
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(scaled) >> (8 * b));
        }
    }
}

} // namespace

// For example, -20 dB gives 0.1.
double Factor(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

void Apply(std::uint8_t* bytes, std::uint32_t length, std::uint16_t bitsPerSample, double factor) {
    if (factor == 1.0) {
        return;
    }
    if (bitsPerSample == 8) {
        // Unsigned, silence at 128.
        for (std::uint32_t at = 0; at < length; ++at) {
            // With a factor of 2, byte 228 is 100 above silence, scales to 200, is held at 127 and
            // is stored as 255.
            const double scaled = std::round((bytes[at] - 128) * factor);
            bytes[at] = static_cast<std::uint8_t>(std::clamp(scaled, -128.0, 127.0) + 128.0);
        }
        return;
    }
    if (bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32) {
        ScaleSigned(bytes, length, bitsPerSample / 8U, factor);
    }
}

} // namespace sample_gain
