// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/course/course.h"
#include "tests/progress/progress_fixture.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// La, the course's usual start.
inline constexpr int kLa = 9;

// A course row: a first answer by default, `answer` -1 for none (the answer window ran out),
// timed by the course's usual window of 2 s.
progress::Trial CourseRow(int target, int answer, std::int64_t timeMs,
                          std::int64_t reactionMs = 800, int attempt = 1);

// Adds the row on the local day of its time, as the log keeps it when the row is written.
course::Step AddRow(course::CCourse& course, const progress::Trial& row);

// A course taken question by question: each target drawn from the level's pool by the course's
// weights from a seeded generator, answered by a simulated learner, at a clock that moves one
// second a question and starts a new day every `perDay` questions (the first day may be
// shorter).
class CourseRun {
public:
    struct Answer {
        int tone; // -1: none in time
        std::int64_t reactionMs = 800;
    };
    using Learner = std::function<Answer(int target)>;

    CourseRun(int startGroup, unsigned seed, int perDay, int firstDay = 0);

    int DrawTarget();
    // Draws, lets the learner answer, adds the row; what it did to the course.
    course::Step Ask(const Learner& learner);

    course::CCourse course;
    // The rows added, in order.
    std::vector<progress::Trial> rows;
    std::int64_t questions = 0;
    int lastTarget = -1;

private:
    std::int64_t NextTime();

    std::function<int(int)> m_draw;
    int m_perDay;
    int m_firstDay;
};
