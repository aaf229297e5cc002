// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/assessment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Tries per plan, and steps each try may take, before the fixed order is used.
constexpr int kPlanTries = 64;

// Keeps the rule (each group three times, successive groups four semitones or more apart), for
// a draw that never lets the search finish.
constexpr std::array<int, kAssessmentQuestions> kFixedOrder{
    1, 6,  1, 6,  1, 6,  2, 8,  2, 8,  2, 8,  3, 9, 3, 9, 3, 9,
    4, 10, 4, 10, 4, 10, 5, 11, 5, 11, 5, 11, 7, 0, 7, 0, 7, 0,
};

// Draws the order of an assessment's tones, scores answers and rebuilds results from logged rows.
// AssessmentPlan gives PlanSearch up to kPlanTries fresh starts and falls back on kFixedOrder.
// Logged rows go through AssessmentsOfRows, which gathers them by session, then AnswersOfRows,
// then Assess. Leaps are measured in a straight line here, so groups 0 and 11 lie eleven apart,
// whereas GroupDistance wraps round the octave and puts them one apart.
bool FarEnough(int groupA, int groupB) {
    return std::abs(groupA - groupB) >= kAssessmentLeastLeap;
}

// A depth-first search for the order. The middle groups (Mi to Sol) have the fewest partners
// far enough from them, so a group is drawn the more likely the fewer questions of its partners
// are left: drawn evenly, the search spends the partners early and runs into dead ends.
class PlanSearch {
public:
    // Keeps only a reference to the draw, so the callable must outlive the search.
    PlanSearch(const PoolDraw& draw, int budget) : m_draw(draw), m_budget(budget) {
        m_left.fill(kAssessmentRounds);
    }

    // Places one group per call and recurses for the rest. On success m_order stays filled for
    // Order(); on failure each level takes back its own placement, which keeps m_left and m_order
    // in step.
    bool Extend() {
        if (m_order.size() == static_cast<std::size_t>(kAssessmentQuestions)) {
            return true;
        }
        // Counts calls over the whole search and is not lowered on backtracking, so it bounds the
        // work of a try, not its depth.
        if (++m_visited > m_budget) {
            return false;
        }
        for (const int group : DrawnCandidates()) {
            --m_left[group];
            m_order.push_back(group);
            if (Extend()) {
                return true;
            }
            m_order.pop_back();
            ++m_left[group];
            // With the budget spent, each level still open gives up here instead of trying its
            // remaining candidates.
            if (m_visited > m_budget) {
                return false;
            }
        }
        return false;
    }

    const std::vector<int>& Order() const { return m_order; }

private:
    // Counts questions, not groups: at the start group 0 can pair with groups 4 to 11, 8 * 3 = 24,
    // but group 5 only with 0, 1, 9, 10 and 11, 5 * 3 = 15. The floor of 1 spares the caller a
    // division by zero.
    int PartnersLeft(int group) const {
        int partners = 0;
        for (int other = 0; other < kToneGroupCount; ++other) {
            if (FarEnough(group, other)) {
                partners += m_left[other];
            }
        }
        return std::max(partners, 1);
    }

    // The groups that may come next, in the order to try them: each drawn in turn from those
    // not yet placed, weighted by the inverse square of its partners left.
    std::vector<int> DrawnCandidates() {
        std::vector<int> rest;
        for (int group = 0; group < kToneGroupCount; ++group) {
            if (m_left[group] > 0 && (m_order.empty() || FarEnough(group, m_order.back()))) {
                rest.push_back(group);
            }
        }
        // 36 * 36 = 1296 keeps the integer weights apart: 24 partners left give 1296 / 576 = 2,
        // and 15 give 1296 / 225 = 5.
        constexpr int kScale = kAssessmentQuestions * kAssessmentQuestions;
        std::vector<int> drawn;
        while (!rest.empty()) {
            std::vector<int> weights;
            int total = 0;
            for (const int group : rest) {
                const int partners = PartnersLeft(group);
                weights.push_back(std::max(kScale / (partners * partners), 1));
                total += weights.back();
            }
            // The clamp stops an out-of-range draw from taking the walk below past the last
            // weight. With weights 2, 5, 3 a pick of 4 loses 2 and stops at index 1, as 2 is under
            // 5.
            int pick = std::clamp(m_draw(total), 0, total - 1);
            std::size_t index = 0;
            while (pick >= weights[index]) {
                pick -= weights[index];
                ++index;
            }
            drawn.push_back(rest[index]);
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return drawn;
    }

    const PoolDraw& m_draw;
    int m_budget;
    int m_visited = 0;
    std::array<int, kToneGroupCount> m_left{};
    std::vector<int> m_order;
};

// Needs at least one value, which both callers check. An even count averages the middle pair: 400,
// 500, 700, 900 gives 600.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

std::vector<int> AssessmentPlan(const PoolDraw& draw, int searchBudget) {
    std::vector<int> groups(kFixedOrder.begin(), kFixedOrder.end());
    for (int attempt = 0; attempt < kPlanTries; ++attempt) {
        // By default each try gets 20000 / 64 = 312 visits. A budget under 64 divides to 0, so
        // each try fails at its first step and the fixed order stands.
        PlanSearch search(draw, searchBudget / kPlanTries);
        if (search.Extend()) {
            groups = search.Order();
            break;
        }
    }
    std::vector<int> plan;
    for (const int group : groups) {
        plan.push_back(ToneIndex(group, 1));
    }
    return plan;
}

int GroupDistance(int groupA, int groupB) {
    const int apart = std::abs(groupA - groupB) % kToneGroupCount;
    return std::min(apart, kToneGroupCount - apart);
}

double CentsDistance(int toneA, int toneB) {
    const double cents =
        1200.0 * std::log2(CatalogueFrequency(ToneGroupOf(toneA), SubStepOf(toneA)) /
                           CatalogueFrequency(ToneGroupOf(toneB), SubStepOf(toneB)));
    // Whole octaves drop out first, then the shorter way round is taken: 1150 cents becomes 50.
    const double withinOctave = std::fmod(std::abs(cents), 1200.0);
    return std::min(withinOctave, 1200.0 - withinOctave);
}

double AnswerCredit(int target, int answer) {
    // Must come before the group lookup, since a negative answer is no tone index.
    if (answer < 0) {
        return 0.0;
    }
    switch (GroupDistance(ToneGroupOf(target), ToneGroupOf(answer))) {
    case 0:
        return 1.0;
    case 1:
        return 0.75;
    default:
        return 0.0;
    }
}

std::optional<double> AssessmentResult::Accuracy() const {
    if (questions == 0) {
        return std::nullopt;
    }
    return static_cast<double>(exact) / questions;
}

std::optional<double> AssessmentResult::GroupAccuracy(int group) const {
    if (asked[group] == 0) {
        return std::nullopt;
    }
    return static_cast<double>(exactOfGroup[group]) / asked[group];
}

AssessmentResult Assess(const std::vector<AssessmentAnswer>& answers) {
    AssessmentResult result;
    double semitones = 0.0;
    double cents = 0.0;
    std::vector<double> reactions;
    std::array<std::vector<double>, kToneGroupCount> groupReactions;
    for (const AssessmentAnswer& answer : answers) {
        const int group = ToneGroupOf(answer.target);
        ++result.questions;
        ++result.asked[group];
        result.score += AnswerCredit(answer.target, answer.answer);
        // An unanswered question is already in questions and asked, so it lowers the accuracies,
        // but it stays out of the mean errors and the medians.
        if (answer.answer < 0) {
            continue;
        }
        const int apart = GroupDistance(group, ToneGroupOf(answer.answer));
        if (apart == 0) {
            ++result.exact;
            ++result.exactOfGroup[group];
        }
        semitones += apart;
        cents += CentsDistance(answer.answer, answer.target);
        reactions.push_back(static_cast<double>(answer.reactionMs));
        groupReactions[group].push_back(static_cast<double>(answer.reactionMs));
    }
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (!groupReactions[group].empty()) {
            result.groupMedianReactionMs[group] = Median(std::move(groupReactions[group]));
        }
    }
    if (!reactions.empty()) {
        // Taken before reactions is moved into Median below, after which its size can no longer be
        // relied on.
        const auto answered = static_cast<double>(reactions.size());
        result.meanErrorSemitones = semitones / answered;
        result.meanErrorCents = cents / answered;
        result.medianReactionMs = Median(std::move(reactions));
    }
    return result;
}

std::vector<AssessmentAnswer> AnswersOfRows(const std::vector<progress::Trial>& rows) {
    std::vector<AssessmentAnswer> answers;
    for (const progress::Trial& row : rows) {
        answers.push_back(
            {row.target.Index(), row.answer ? row.answer->Index() : -1, row.reactionMs});
    }
    return answers;
}

std::vector<KeptAssessment> AssessmentsOfRows(const std::vector<progress::Trial>& rows) {
    std::vector<std::int64_t> sessions;
    std::map<std::int64_t, std::vector<progress::Trial>> bySession;
    for (const progress::Trial& row : rows) {
        if (row.mode != progress::TrialMode::Assessment || row.attempt != 1) {
            continue;
        }
        auto& rowsOfSession = bySession[row.session];
        // An empty list marks a session's first row; sessions keeps that order, which the map,
        // sorted by id, would lose.
        if (rowsOfSession.empty()) {
            sessions.push_back(row.session);
        }
        rowsOfSession.push_back(row);
    }
    std::vector<KeptAssessment> kept;
    for (const std::int64_t session : sessions) {
        const std::vector<progress::Trial>& rowsOfSession = bySession[session];
        // A session with more than 36 first answers is left out too, not just a shorter one.
        if (rowsOfSession.size() != static_cast<std::size_t>(kAssessmentQuestions)) {
            continue;
        }
        kept.push_back(
            {session, rowsOfSession.front().timeMs, Assess(AnswersOfRows(rowsOfSession))});
    }
    return kept;
}
