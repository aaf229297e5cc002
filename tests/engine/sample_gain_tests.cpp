// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/sample_gain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct GainCase {
    const char* what;
    std::uint16_t bits;
    double factor;
    std::vector<std::uint8_t> before;
    // Compared whole with the scaled bytes, so it also lists those that must stay as they were.
    std::vector<std::uint8_t> after;
};

} // namespace

// Each sample is scaled whole in its own width and sign, rounded to nearest with halves away
// from zero, and held within range; a trailing partial sample stays as it was.
TEST(SampleGain, ScalesEveryIntegerFormatRoundingToNearestAndHoldingTheRange) {
    // Samples wider than a byte are written low byte first. In the first case 0x83 is 3 above the
    // middle, 128; half of that, 1.5, rounds to 2 and gives 0x82, while 0x7D, 3 below, gives 0x7E.
    // In the louder 16-bit case 0x6000 is 24576, and twice that is held at 32767, 0x7FFF.
    const GainCase cases[] = {
        {"8-bit around 128",
         8,
         0.5,
         {0x80, 0x81, 0x83, 0x7D, 0xFF, 0x00},
         {0x80, 0x81, 0x82, 0x7E, 0xC0, 0x40}},
        {"16-bit signed",
         16,
         0.5,
         {0x03, 0x00, 0xFD, 0xFF, 0xFF, 0x7F, 0x00, 0x80},
         {0x02, 0x00, 0xFE, 0xFF, 0x00, 0x40, 0x00, 0xC0}},
        {"16-bit trailing byte kept", 16, 0.5, {0x10, 0x00, 0x77}, {0x08, 0x00, 0x77}},
        {"24-bit signed",
         24,
         0.5,
         {0x01, 0x00, 0x80, 0xFF, 0xFF, 0x7F},
         {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}},
        {"32-bit signed",
         32,
         0.5,
         {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80},
         {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0}},
        {"16-bit louder clips", 16, 2.0, {0x00, 0x60, 0x00, 0xA0}, {0xFF, 0x7F, 0x00, 0x80}},
        {"8-bit louder clips", 8, 2.0, {0xF0, 0x10}, {0xFF, 0x00}},
        {"unit gain untouched", 16, 1.0, {0x01, 0x00, 0xFF, 0xFF}, {0x01, 0x00, 0xFF, 0xFF}},
        {"other widths untouched", 12, 0.5, {0x10, 0x00}, {0x10, 0x00}},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Apply scales in place, so it gets a copy of the constant case.
        std::vector<std::uint8_t> bytes = c.before;
        // The length is in bytes, not samples, which is how a trailing partial sample can be
        // passed at all.
        sample_gain::Apply(bytes.data(), static_cast<std::uint32_t>(bytes.size()), c.bits,
                           c.factor);
        EXPECT_EQ(bytes, c.after);
    }
}

// The factor is 10 to the power of decibels / 20: -20 gives 0.1, and -6 gives about 0.50119, hence
// the tolerance around the four digits written here.
TEST(SampleGain, DecibelsAreTwentyTimesTheLogarithmOfTheFactor) {
    EXPECT_DOUBLE_EQ(sample_gain::Factor(0.0), 1.0);
    EXPECT_DOUBLE_EQ(sample_gain::Factor(-20.0), 0.1);
    EXPECT_NEAR(sample_gain::Factor(-6.0), 0.5012, 1e-4);
}
