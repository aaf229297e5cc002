// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/course/course_run.h"

#include "core/course/course_draw.h"
#include "core/quiz_environment.h"

// Builds course rows and plays a simulated learner through the course. Each question draws a
// target from the current level, asks the learner, stamps the answer with the next clock time,
// then keeps the row and feeds it to the course. The draw depends on the weights left by earlier
// answers, so questions must be asked in order.
progress::Trial CourseRow(int target, int answer, std::int64_t timeMs, std::int64_t reactionMs,
                          int attempt) {
    progress::Trial row;
    row.timeMs = timeMs;
    row.session = 1;
    row.set = "piano";
    row.mode = progress::TrialMode::Course;
    row.target = Tone::OfIndex(target);
    if (answer >= 0) {
        row.answer = Tone::OfIndex(answer);
    }
    row.attempt = attempt;
    row.correct = answer == target;
    row.reactionMs = reactionMs;
    // No answer is -1, which matches no tone index, so such a row is both late and not correct.
    row.late = answer < 0;
    row.answerWindowMs = course::kDefaultAnswerWindow.count();
    return row;
}

course::Step AddRow(course::CCourse& course, const progress::Trial& row) {
    return course.Add(row, progress::LocalDay(row.timeMs));
}

CourseRun::CourseRun(int startGroup, unsigned seed, int perDay, int firstDay)
    : course(startGroup), m_draw(FairDraw(seed)), m_perDay(perDay),
      m_firstDay(firstDay > 0 ? firstDay : perDay) {}

int CourseRun::DrawTarget() {
    const std::vector<int>& pool = course.CurrentLevel().tones;
    // The weights run parallel to the pool, so the drawn position indexes it directly.
    return pool[static_cast<std::size_t>(course::WeightedPosition(course.Weights(), m_draw))];
}

std::int64_t CourseRun::NextTime() {
    const std::int64_t index = questions++;
    // With a first day of 12 and then 40 a day, index 11 is day 0, 12 opens day 1 and 52 opens day
    // 2.
    const std::int64_t day = index < m_firstDay ? 0 : 1 + (index - m_firstDay) / m_perDay;
    const std::int64_t inDay = index < m_firstDay ? index : (index - m_firstDay) % m_perDay;
    return kNowMs + day * kDayMs + inDay * 1000;
}

course::Step CourseRun::Ask(const Learner& learner) {
    lastTarget = DrawTarget();
    const Answer answer = learner(lastTarget);
    rows.push_back(CourseRow(lastTarget, answer.tone, NextTime(), answer.reactionMs));
    return AddRow(course, rows.back());
}
