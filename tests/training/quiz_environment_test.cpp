// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/quiz_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(QuizGenerator, SameSeedSameValueAndAllValuesInRange) {
    const QuizEnvironment system = QuizEnvironment::System();
    bool valuesDiffer = false;
    const int first = system.drawAfterSeeding(0);
    for (std::uint32_t seed = 0; seed < 5000; seed += 7) {
        const int value = system.drawAfterSeeding(seed);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
        EXPECT_EQ(system.drawAfterSeeding(seed), value) << "seed " << seed;
        valuesDiffer = valuesDiffer || value != first;
    }
    EXPECT_TRUE(valuesDiffer);
}

TEST(QuizClock, CalendarSecondsAreNow) {
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t seconds = QuizEnvironment::System().calendarSeconds();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, before + 60);
}

} // namespace
