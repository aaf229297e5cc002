// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quiz_environment.h"
#include "core/quiz_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

namespace {

// The draw the trainer used to make: a linear congruential generator reseeded from the calendar
// second at every draw, its first value (bits 16..30) taken modulo the pool size.
int CalendarSeededPosition(std::uint32_t second, int poolSize) {
    const std::uint32_t state = second * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu) % poolSize;
}

// Pearson's chi-square statistic of the counts against a uniform spread.
double ChiSquare(const std::vector<int>& counts) {
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0;
    for (int count : counts) {
        sum += (count - expected) * (count - expected) / expected;
    }
    return sum;
}

// The correlation of each position with the next.
double SerialCorrelation(const std::vector<int>& positions) {
    const auto n = static_cast<double>(positions.size() - 1);
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        meanA += positions[i] / n;
        meanB += positions[i + 1] / n;
    }
    double covariance = 0, varianceA = 0, varianceB = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const double a = positions[i] - meanA;
        const double b = positions[i + 1] - meanB;
        covariance += a * b;
        varianceA += a * a;
        varianceB += b * b;
    }
    return covariance / std::sqrt(varianceA * varianceB);
}

// The upper 0.1 % point of the chi-square distribution with 11 degrees of freedom: a fair draw
// exceeds it once in a thousand seeds. The seed is fixed, so the test does not vary by chance.
constexpr double kChiSquare11At0001 = 31.26;
constexpr unsigned kSeed = 20261216;

// 12,000 draws over a pool of 12, all within one second, as a quick succession of Starts makes
// them: the fair draw spreads them evenly; the calendar-seeded one gives the same each time.
TEST(QuizDraw, DrawsSpreadEvenlyOverThePool) {
    constexpr int kPool = 12;
    constexpr int kDraws = 12'000;
    const PoolDraw fair = FairDraw(kSeed);
    std::vector<int> fairCounts(kPool), calendarCounts(kPool);
    for (int i = 0; i < kDraws; ++i) {
        const int position = fair(kPool);
        ASSERT_GE(position, 0);
        ASSERT_LT(position, kPool);
        ++fairCounts[position];
        ++calendarCounts[CalendarSeededPosition(1'700'000'000, kPool)];
    }
    EXPECT_LT(ChiSquare(fairCounts), kChiSquare11At0001);
    EXPECT_GT(ChiSquare(calendarCounts), kChiSquare11At0001);
}

// Draws one second apart over all 72 tones: the calendar-seeded positions climb a few steps at
// a time, so each tells much about the next; the fair ones tell nothing.
TEST(QuizDraw, DrawsOneSecondApartAreNotCorrelated) {
    constexpr int kPool = 72;
    const PoolDraw fair = FairDraw(kSeed);
    std::vector<int> fairPositions, calendarPositions;
    for (std::uint32_t second = 1'700'000'000; second < 1'700'012'000; ++second) {
        fairPositions.push_back(fair(kPool));
        calendarPositions.push_back(CalendarSeededPosition(second, kPool));
    }
    // Over 12,000 independent draws the correlation's standard error is about 0.009.
    EXPECT_LT(std::abs(SerialCorrelation(fairPositions)), 0.05);
    EXPECT_GT(SerialCorrelation(calendarPositions), 0.5);
}

// The program's own draw, seeded from the system: Starts in quick succession (well within one
// second) do not all give the same target, and every one lies in the pool.
TEST(QuizDraw, StartsWithinOneSecondCanDiffer) {
    CQuizSession session(QuizEnvironment::System().draw);
    TickedGroups all{};
    all.fill(true);
    std::set<int> targets;
    for (int start = 0; start < 20; ++start) {
        const std::optional<int> target = session.Start(all);
        ASSERT_TRUE(target);
        ASSERT_GE(*target, 0);
        ASSERT_LT(*target, kToneCount);
        targets.insert(*target);
    }
    EXPECT_GT(targets.size(), 1u);
}

} // namespace
