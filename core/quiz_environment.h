// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

// What the quiz takes from outside the window: the draw of a position in a pool, a look at the
// end of the pause after a wrong guess and at the answer window, and the draw of how much
// quieter a play is when the loudness varies. Tests replace them.
struct QuizEnvironment {
    // A position in a pool of `poolSize` (at least 1) entries. The quiz and the drill share it.
    std::function<int(int poolSize)> draw;
    // Called on the window's thread when the pause after a wrong guess (of the given length)
    // has run out, just before the question's tone plays again.
    std::function<void(std::chrono::milliseconds)> pauseEnded;
    // How long the window's timer really waits for an answer window of the given length.
    std::function<std::chrono::milliseconds(std::chrono::milliseconds)> answerWait;
    // How long the window really waits, after an answer of "Test yourself", through the noise
    // and the gap of the given length before the next question.
    std::function<std::chrono::milliseconds(std::chrono::milliseconds)> noiseWait =
        [](std::chrono::milliseconds wait) { return wait; };
    // Called on the course's reading thread before it reads the log; a test holds the reading
    // there to see the window answer meanwhile.
    std::function<void()> courseReadingBegins = nullptr;
    // How many decibels quieter the next play is when the loudness varies: 0 to 6.
    std::function<double()> loudnessDrop = UniformLoudnessDrop();
    // How long a counted answer waits for another's write lock on the progress log before the
    // log is given up; the writer's own patience when not set.
    std::optional<std::chrono::milliseconds> progressPatience = std::nullopt;
    // The folder of the presets of "Test yourself"; the trainer's own when empty.
    std::filesystem::path testPresetFolder{};

    // A fair draw from a generator seeded once from the system's entropy source; nothing at
    // the pause's end; the answer window waited in full; loudness drawn evenly.
    static QuizEnvironment System();
    // Draws evenly from 0 to 6 dB, from a generator of its own seeded once, when made.
    static std::function<double()> UniformLoudnessDrop();
};

// Each position independently and uniformly over the pool, from one generator seeded once with
// `seed`. Copies of the draw share the generator.
std::function<int(int poolSize)> FairDraw(unsigned seed);
