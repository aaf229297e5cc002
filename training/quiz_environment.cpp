// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/quiz_environment.h"

#include <memory>
#include <random>

#include <ctime>

// Supplies the quiz's real clock, seeded draws and random loudness. Each draw uses a fresh
// generator, so equal seeds give equal values.
QuizEnvironment QuizEnvironment::System() {
    return {
        [] { return static_cast<std::int64_t>(std::time(nullptr)); },
        [](std::uint32_t seed) {
            CToneGenerator generator;
            generator.Seed(seed);
            return generator.Next();
        },
        [](std::chrono::milliseconds) {},
    };
}

std::function<double()> QuizEnvironment::UniformLoudnessDrop() {
    // Copies of the returned function share this generator and so continue one sequence.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return std::uniform_real_distribution<double>(0.0, 6.0)(*generator); };
}
