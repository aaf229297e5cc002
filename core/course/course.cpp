// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/course/course.h"

#include <algorithm>
#include <map>
#include <set>

namespace course {

// Replays first answers one by one into the current level, the round count and the outcomes that
// weigh the next draw. Add files a row under its tone in m_recent, which outlives a level, and, if
// the tone is in the level's pool, passes it to Judge, which files it in m_judged. EnterLevel
// empties m_judged. The outcome depends on the order of the calls, so rows must be added as they
// were written.
CCourse::CCourse(int startGroup) : m_startGroup(startGroup) {
    EnterLevel(1);
}

Step CCourse::Add(const progress::Trial& row, std::int64_t day) {
    if (row.mode != progress::TrialMode::Course || row.attempt != 1) {
        return {};
    }
    const int target = row.target.Index();
    const int answer = row.answer ? row.answer->Index() : -1;
    // Judged by the row's own window, so that another answer time leaves the course as it was; a
    // row without one by its late flag, as it was when answered.
    const bool inTime =
        !row.late && (row.answerWindowMs == 0 || row.reactionMs <= row.answerWindowMs);
    const bool right = row.correct && answer == target && inTime;
    // Done before the row is filed, so that the first answer can already count towards the level
    // of its own group.
    if (m_firstAnswers == 0 && m_startGroup != row.target.group) {
        m_startGroup = row.target.group;
        EnterLevel(1);
    }
    Step step;
    step.counted = true;
    // The next round's first question resets the count, so after question 24 RightInRound still
    // describes the finished round.
    if (m_firstAnswers % kRoundLength == 0) {
        m_rightInRound = 0;
    }
    ++m_firstAnswers;
    m_rightInRound += right ? 1 : 0;
    step.endedRound = m_firstAnswers % kRoundLength == 0;

    std::deque<Outcome>& recent = m_recent[target];
    recent.push_back({answer, right});
    if (recent.size() > kJudgedQuestions) {
        recent.pop_front();
    }
    // The search relies on LevelOf leaving the tones sorted.
    if (std::binary_search(m_level.tones.begin(), m_level.tones.end(), target)) {
        step.passed = Judge(row.target.group, right, day);
    }
    return step;
}

// Notes a question of the current level; whether the level is passed with it, and if so moves
// on to the next level.
bool CCourse::Judge(int group, bool right, std::int64_t day) {
    std::deque<Judged>& judged = m_judged[group];
    judged.push_back({right, day});
    if (judged.size() > kJudgedQuestions) {
        judged.pop_front();
    }
    for (int each = 0; each < kToneGroupCount; ++each) {
        if (!m_level.groups[each]) {
            continue;
        }
        // Each group's own judged questions must span two days, not merely the level's.
        const std::deque<Judged>& outcomes = m_judged[each];
        // A group with 22 right of 24 can pass, one with 21 cannot. The window slides, so 24 newer
        // questions on a single day push the older day out, and the group falls short again while
        // others catch up.
        if (outcomes.size() < kJudgedQuestions ||
            std::count_if(outcomes.begin(), outcomes.end(),
                          [](const Judged& question) { return question.right; }) < kRightNeeded ||
            std::all_of(outcomes.begin(), outcomes.end(), [&](const Judged& question) {
                return question.day == outcomes.front().day;
            })) {
            return false;
        }
    }
    // There is no level above, so the top one starts afresh and can be passed again.
    if (m_level.number == kLevelCount) {
        m_topPassed = true;
        EnterLevel(kLevelCount);
    } else {
        EnterLevel(m_level.number + 1);
    }
    return true;
}

// Clears every group's outcomes, so groups carried over from the level below need 24 new questions
// each.
void CCourse::EnterLevel(int number) {
    m_level = LevelOf(m_startGroup, number);
    for (std::deque<Judged>& judged : m_judged) {
        judged.clear();
    }
}

std::vector<GroupStanding> CCourse::Standing() const {
    std::vector<GroupStanding> standing;
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (!m_level.groups[group]) {
            continue;
        }
        const std::deque<Judged>& judged = m_judged[group];
        std::set<std::int64_t> days;
        int right = 0;
        for (const Judged& question : judged) {
            days.insert(question.day);
            right += question.right ? 1 : 0;
        }
        standing.push_back(
            {group, static_cast<int>(judged.size()), right, static_cast<int>(days.size())});
    }
    return standing;
}

int CCourse::AnsweredInRound() const {
    // Subtracting 1 first makes question 24 read as 24 and not 0; question 25 reads as 1.
    return m_firstAnswers == 0 ? 0 : static_cast<int>((m_firstAnswers - 1) % kRoundLength) + 1;
}

double CCourse::ErrorRate(int tone) const {
    const std::deque<Outcome>& recent = m_recent[tone];
    if (recent.empty()) {
        return 0.0;
    }
    const auto wrong = std::count_if(recent.begin(), recent.end(),
                                     [](const Outcome& outcome) { return !outcome.right; });
    return static_cast<double>(wrong) / static_cast<double>(recent.size());
}

std::vector<double> CCourse::Weights() const {
    const std::vector<int>& pool = m_level.tones;
    std::vector<double> weights(pool.size(), 1.0);
    for (std::size_t position = 0; position < pool.size(); ++position) {
        // A tone wrong in 6 of its last 24 answers gets 1 + 3 * 0.25 = 1.75; one not asked yet
        // keeps 1.
        weights[position] += kErrorWeight * ErrorRate(pool[position]);
    }
    for (const int tone : pool) {
        const std::deque<Outcome>& recent = m_recent[tone];
        std::map<int, int> wrongAnswers;
        for (const Outcome& outcome : recent) {
            // Leaves out missing answers and the right tone given too late, as neither is a
            // confusion with another tone.
            if (outcome.answer >= 0 && outcome.answer != tone) {
                ++wrongAnswers[outcome.answer];
            }
        }
        // The most frequent wrong answer; of equals, the lowest tone.
        const auto confusion = std::max_element(
            wrongAnswers.begin(), wrongAnswers.end(),
            [](const auto& left, const auto& right) { return left.second < right.second; });
        if (confusion == wrongAnswers.end()) {
            continue;
        }
        const auto found = std::lower_bound(pool.begin(), pool.end(), confusion->first);
        if (found != pool.end() && *found == confusion->first) {
            // The divisor is the tone's recent answers, not its errors: 6 of 24 naming the same
            // wrong tone add 2 * 6 / 24 = 0.5 to that wrong tone's weight. One outside the pool
            // gets nothing.
            weights[static_cast<std::size_t>(found - pool.begin())] +=
                kConfusionWeight * confusion->second / static_cast<double>(recent.size());
        }
    }
    return weights;
}

} // namespace course
