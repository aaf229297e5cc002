// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/quiz_environment.h"

#include <ctime>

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
