// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of production, from sung rows beside named ones, worked out by hand.
#include "tests/progress/progress_fixture.h"

#include "core/progress/sing_statistics.h"

using namespace progress;

namespace {

constexpr std::int64_t kToday = 20803; // 2026-12-16
constexpr int kSol = 7, kLa = 9;

Trial Sung(std::int64_t timeMs, int target, Tone sung, int octave, std::optional<double> cents) {
    Trial row = LaAnsweredAt(timeMs);
    row.mode = TrialMode::Sing;
    row.set = "sine";
    row.target = Tone{target, 1};
    row.answer = sung;
    row.correct = sung == row.target;
    row.octave = octave;
    row.cents = cents;
    return row;
}

class SingStatisticsTest : public ProgressTest {
protected:
    void SetUp() override {
        m_log = OpenLog();
        ASSERT_TRUE(m_log);
        // Yesterday: La sung right, 5 cents sharp, in octave 3. Today: La sung right 10 cents
        // flat and as Sol (200 cents flat), both in octave 4; Sol sung right 30 cents flat in
        // octave 3; and an imported Sol with no cents kept. Named answers of the fixture beside
        // them (La among them) count for none of these figures.
        std::vector<Trial> rows = FixtureTrials();
        rows.push_back(Sung(kNowMs - kDayMs, kLa, Tone{kLa, 1}, 3, 5));
        rows.push_back(Sung(kNowMs - 60000, kLa, Tone{kLa, 1}, 4, -10));
        rows.push_back(Sung(kNowMs - 50000, kLa, Tone{kSol, 1}, 4, -200));
        rows.push_back(Sung(kNowMs - 40000, kSol, Tone{kSol, 1}, 3, -30));
        rows.push_back(Sung(kNowMs - 30000, kSol, Tone{kSol, 2}, 3, std::nullopt));
        ASSERT_TRUE(m_log->Import(rows));
    }

    SingStatistics Compute(const Filter& filter) {
        auto statistics = m_log->ComputeSinging(filter);
        EXPECT_TRUE(statistics.ok());
        return statistics.ok() ? statistics.value() : SingStatistics{};
    }

    std::unique_ptr<TrialLog> m_log;
};

TEST_F(SingStatisticsTest, EachNamedToneHasItsShareRightAndMeanDistanceInCents) {
    const SingStatistics all = Compute(MakeFilter(Period::AllTime, kNowMs));
    EXPECT_EQ(all.groups[kLa], (SungFigures{3, 2, (5.0 + 10 + 200) / 3}));
    EXPECT_EQ(all.groups[kSol], (SungFigures{2, 1, 30.0}));
    EXPECT_EQ(all.groups[0], SungFigures{}); // Do: named in the fixture, never sung
    EXPECT_FALSE(all.groups[0].Accuracy());
    EXPECT_DOUBLE_EQ(*all.groups[kLa].Accuracy(), 2.0 / 3);
    ASSERT_EQ(all.days.size(), 2u);
    EXPECT_EQ(all.days[0], (SungDay{kToday - 1, {1, 1, 5.0}}));
    EXPECT_EQ(all.days[1], (SungDay{kToday, {4, 2, (10.0 + 200 + 30) / 3}}));
}

// The window's choices filter sung rows as they filter named ones; the octave is the one sung.
// Whatever mode a filter names, only sung rows are counted.
TEST_F(SingStatisticsTest, TheWindowsChoicesFilterSungRowsToo) {
    const struct {
        const char* what;
        Filter filter;
        SungFigures la;
        SungFigures sol;
    } cases[] = {
        {"today", MakeFilter(Period::Today, kNowMs), {2, 1, 105.0}, {2, 1, 30.0}},
        {"octave 3",
         [] {
             Filter filter = MakeFilter(Period::AllTime, kNowMs);
             filter.octave = 3;
             return filter;
         }(),
         {1, 1, 5.0},
         {2, 1, 30.0}},
        {"another set", MakeFilter(Period::AllTime, kNowMs, 0, "piano"), {}, {}},
        {"the mode of named answers",
         [] {
             Filter filter = MakeFilter(Period::AllTime, kNowMs);
             filter.mode = TrialMode::Quiz;
             return filter;
         }(),
         {3, 2, 215.0 / 3},
         {2, 1, 30.0}},
        {"a timbre, which a voice has none of",
         [] {
             Filter filter = MakeFilter(Period::AllTime, kNowMs);
             filter.timbre = "keyboard";
             return filter;
         }(),
         {},
         {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const SingStatistics statistics = Compute(test.filter);
        EXPECT_EQ(statistics.groups[kLa], test.la);
        EXPECT_EQ(statistics.groups[kSol], test.sol);
    }
}

} // namespace
