// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quiz_environment.h"

#include <memory>
#include <random>

// Builds the random draws and the default timing hooks of the quiz; each draw holds its generator
// through a shared_ptr, so copies of the std::function advance one sequence instead of each
// repeating it.
std::function<int(int poolSize)> FairDraw(unsigned seed) {
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator](int poolSize) {
        return std::uniform_int_distribution<int>(0, poolSize - 1)(*generator);
    };
}

QuizEnvironment QuizEnvironment::System() {
    // The values follow the members' declaration order; those after answerWait keep their default
    // initializers.
    return {
        FairDraw(std::random_device{}()),
        [](std::chrono::milliseconds) {},
        [](std::chrono::milliseconds window) { return window; },
    };
}

std::function<double()> QuizEnvironment::UniformLoudnessDrop() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return std::uniform_real_distribution<double>(0.0, 6.0)(*generator); };
}
