// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/course/course_ladder.h"
#include "core/progress/trial.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace course {

// A level is passed when, for every tone group of its pool, at least kRightNeeded of the last
// kJudgedQuestions questions on the group's tones were answered right at the first answer
// within the answer window the question had, and those questions fall on at least two
// different days, the local days the log kept with them.
inline constexpr int kJudgedQuestions = 24;
inline constexpr int kRightNeeded = 22; // 90 % of 24, rounded up
inline constexpr std::chrono::milliseconds kDefaultAnswerWindow{2000};

// Rounds of this many questions alternate: with feedback first, then without.
inline constexpr int kRoundLength = 24;

// How much a tone's recent error rate (0 to 1) adds to its weight of 1 in the draw, and how
// much a tone's share of the errors made on another gives it when it is that tone's most
// frequent wrong answer.
inline constexpr double kErrorWeight = 3.0;
inline constexpr double kConfusionWeight = 2.0;

// Where the current level stands for one tone group of its pool: of the group's latest judged
// questions (at most kJudgedQuestions), how many were right, and on how many different days
// they fell.
struct GroupStanding {
    int group;
    int judged;
    int right;
    int days;
    bool operator==(const GroupStanding&) const = default;
};

// What one row did to the course.
struct Step {
    bool counted = false; // a first answer, so a question of the course
    bool passed = false;  // it passed the level it was answered at
    bool endedRound = false;
};

// The course as its rows in the log make it, row by row in the order they were written: the
// level, the rounds, and the recent answers the draw weighs. Each question belongs to the level
// current when it was answered; once a level is passed, the next questions belong to the next.
// Only first answers count; an answer with no tone (the answer window ran out) counts wrong.
class CCourse {
public:
    // `startGroup` holds until the first row, whose target's group then starts the course.
    explicit CCourse(int startGroup);

    // `day` is the local day the row was answered on, as kept with it. Rows of another mode and
    // later answers to a question change nothing.
    Step Add(const progress::Trial& row, std::int64_t day);

    const Level& CurrentLevel() const { return m_level; }
    int StartGroup() const { return m_startGroup; }
    bool HasRows() const { return m_firstAnswers > 0; }
    // Whether the top level has been passed too: the course goes on there.
    bool TopPassed() const { return m_topPassed; }

    // Whether the next question's round gives feedback.
    bool NextRoundGivesFeedback() const { return (m_firstAnswers / kRoundLength) % 2 == 0; }
    // Questions answered in the round of the latest one (1 .. kRoundLength; 0 before any), and
    // how many of them right within the answer window.
    int AnsweredInRound() const;
    int RightInRound() const { return m_rightInRound; }

    // Each group of the level's pool, Do to Si, as its questions so far stand.
    std::vector<GroupStanding> Standing() const;

    // The draw's weight of each tone of the level's pool, in the pool's order.
    std::vector<double> Weights() const;

private:
    struct Outcome {
        int answer; // the tone answered; -1 for none
        bool right;
    };
    struct Judged {
        bool right;
        std::int64_t day; // the local day it was answered on
    };

    bool Judge(int group, bool right, std::int64_t day);
    void EnterLevel(int number);
    double ErrorRate(int tone) const;

    int m_startGroup;
    Level m_level;
    bool m_topPassed = false;
    std::int64_t m_firstAnswers = 0;
    int m_rightInRound = 0;
    // The current level's questions: each group's latest outcomes and the days they fell on.
    std::array<std::deque<Judged>, kToneGroupCount> m_judged;
    // Each tone's latest first answers, at any level.
    std::array<std::deque<Outcome>, kToneCount> m_recent;
};

} // namespace course
