// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// What the quiz takes from outside the window: the calendar time that seeds each draw, the
// pseudo-random generator and the blocking wait of a wrong guess. Tests replace them.
struct QuizEnvironment {
    // The current calendar time in whole seconds.
    std::function<std::int64_t()> calendarSeconds;
    // Seeds the generator and draws one value in 0..32767.
    std::function<int(std::uint32_t seed)> drawAfterSeeding;
    // Holds the calling thread for the given time.
    std::function<void(std::chrono::milliseconds)> blockingWait;

    // The real clock, the generator and the thread's sleep.
    static QuizEnvironment System();
};

// The generator: a linear congruential sequence whose values keep bits 16..30 (0..32767).
class CToneGenerator {
public:
    void Seed(std::uint32_t seed) { m_state = seed; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state = 1;
};
