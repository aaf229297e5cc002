// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// What the quiz takes from outside the window: the calendar time that seeds each draw and the
// pseudo-random generator; and a look at the end of the pause after a wrong guess. Tests
// replace them.
struct QuizEnvironment {
    // The current calendar time in whole seconds.
    std::function<std::int64_t()> calendarSeconds;
    // Seeds the generator and draws one value in 0..32767.
    std::function<int(std::uint32_t seed)> drawAfterSeeding;
    // Called on the window's thread when the pause after a wrong guess (of the given length)
    // has run out, just before the question's tone plays again.
    std::function<void(std::chrono::milliseconds)> pauseEnded;
    // How many decibels quieter the next play is when the loudness varies: 0 to 6.
    std::function<double()> loudnessDrop = UniformLoudnessDrop();

    // The real clock and the generator; nothing at the pause's end.
    static QuizEnvironment System();
    // Draws evenly from 0 to 6 dB, from a generator of its own seeded once, when made.
    static std::function<double()> UniformLoudnessDrop();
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
