// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics of the fixture log, worked out by hand from its eight rows.
#include "tests/progress/progress_fixture.h"

#include "core/progress/statistics.h"

using namespace progress;

namespace {

constexpr std::int64_t kToday = 20803; // 2026-12-16
constexpr int kDo = 0, kDoSharp = 1, kRe = 2, kMi = 4, kLa = 9, kSi = 11;

class StatisticsTest : public ProgressTest {
protected:
    void SetUp() override {
        m_log = OpenLog();
        ASSERT_TRUE(m_log);
        ASSERT_TRUE(m_log->Import(FixtureTrials()));
    }

    Statistics Compute(Period period, std::int64_t session = 0,
                       std::optional<std::string> set = std::nullopt) {
        auto statistics = m_log->Compute(MakeFilter(period, kNowMs, session, std::move(set)));
        EXPECT_TRUE(statistics.ok());
        return statistics.ok() ? statistics.value() : Statistics{};
    }

    std::unique_ptr<TrialLog> m_log;
};

TEST_F(StatisticsTest, AllTimeGivesEveryFigureOfTheFixture) {
    const Statistics all = Compute(Period::AllTime);

    // Do: first answers do1 right (1000 ms), do2 as do#2 (+6 sub-steps, 1500 ms), do3 right
    // (800 ms); do2's second answer counts only among the answers.
    const GroupStatistics& doGroup = all.groups[kDo];
    EXPECT_EQ(doGroup.answers, 4);
    EXPECT_EQ(doGroup.firstAnswers, 3);
    EXPECT_EQ(doGroup.firstCorrect, 2);
    EXPECT_DOUBLE_EQ(*doGroup.Accuracy(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(*doGroup.medianReactionMs, 1000);
    EXPECT_DOUBLE_EQ(*doGroup.meanErrorCents, 2 * 100.0 / 6); // (0 + 6 + 0) / 3 sub-steps

    const GroupStatistics& re = all.groups[kRe];
    EXPECT_EQ(re.answers, 2);
    EXPECT_EQ(re.firstAnswers, 1);
    EXPECT_DOUBLE_EQ(*re.Accuracy(), 0);
    EXPECT_DOUBLE_EQ(*re.medianReactionMs, 2000);
    EXPECT_DOUBLE_EQ(*re.meanErrorCents, 2 * 100.0 / 6); // re5 for re3: sharp

    const GroupStatistics& si = all.groups[kSi];
    EXPECT_EQ(si.answers, 2);
    EXPECT_DOUBLE_EQ(*si.meanErrorCents, -2 * 100.0 / 6); // si4 for si6: flat

    const GroupStatistics& untouched = all.groups[kDoSharp];
    EXPECT_EQ(untouched.answers, 0);
    EXPECT_FALSE(untouched.Accuracy());
    EXPECT_FALSE(untouched.medianReactionMs);
    EXPECT_FALSE(untouched.meanErrorCents);

    std::array<std::array<std::int64_t, kToneGroupCount>, kToneGroupCount> confusion{};
    confusion[kDo][kDo] = 2;
    confusion[kDo][kDoSharp] = 1;
    confusion[kRe][kRe] = 1;
    confusion[kSi][kSi] = 1;
    EXPECT_EQ(all.confusion, confusion);

    EXPECT_EQ(all.errorHistogram, (std::map<int, std::int64_t>{{-2, 1}, {0, 2}, {2, 1}, {6, 1}}));

    // Medians of an even count are the mean of the middle two.
    EXPECT_EQ(all.days,
              (std::vector<DayStatistics>{
                  {kToday - 10, 2, 1, 1500}, {kToday - 3, 1, 0, 1200}, {kToday, 2, 1, 1150}}));
}

// A late miss is a wrong answer with no tone answered, its reaction the 2 s window.
TEST_F(StatisticsTest, LateMissesCountAsWrongButHaveNoToneAnswered) {
    ASSERT_TRUE(m_log->Import(LateMissTrials()));
    const Statistics all = Compute(Period::AllTime);

    // Do gains do4: late at first (2000 ms), then right. The mean error stays that of the three
    // first answers with a tone.
    const GroupStatistics& doGroup = all.groups[kDo];
    EXPECT_EQ(doGroup.answers, 6);
    EXPECT_EQ(doGroup.lateMisses, 1);
    EXPECT_EQ(doGroup.firstAnswers, 4);
    EXPECT_EQ(doGroup.firstCorrect, 2);
    EXPECT_DOUBLE_EQ(*doGroup.Accuracy(), 0.5);
    EXPECT_DOUBLE_EQ(*doGroup.medianReactionMs, 1250); // 800, 1000 | 1500, 2000
    EXPECT_DOUBLE_EQ(*doGroup.meanErrorCents, 2 * 100.0 / 6);

    // Mi has only a late miss: wrong, at the window, and no error to average.
    const GroupStatistics& mi = all.groups[kMi];
    EXPECT_EQ(mi.answers, 1);
    EXPECT_EQ(mi.lateMisses, 1);
    EXPECT_EQ(mi.firstAnswers, 1);
    EXPECT_DOUBLE_EQ(*mi.Accuracy(), 0);
    EXPECT_DOUBLE_EQ(*mi.medianReactionMs, 2000);
    EXPECT_FALSE(mi.meanErrorCents);

    // La: la5 for la3 first, then a late miss as the second attempt.
    const GroupStatistics& la = all.groups[kLa];
    EXPECT_EQ(la.answers, 3);
    EXPECT_EQ(la.lateMisses, 1);
    EXPECT_EQ(la.firstAnswers, 1);
    EXPECT_DOUBLE_EQ(*la.medianReactionMs, 1000);
    EXPECT_DOUBLE_EQ(*la.meanErrorCents, 2 * 100.0 / 6);

    EXPECT_EQ(all.groups[kRe].lateMisses, 0);

    std::array<std::array<std::int64_t, kToneGroupCount>, kToneGroupCount> confusion{};
    confusion[kDo][kDo] = 2;
    confusion[kDo][kDoSharp] = 1;
    confusion[kRe][kRe] = 1;
    confusion[kSi][kSi] = 1;
    confusion[kLa][kLa] = 1;
    EXPECT_EQ(all.confusion, confusion);
    EXPECT_EQ(all.errorHistogram, (std::map<int, std::int64_t>{{-2, 1}, {0, 2}, {2, 2}, {6, 1}}));

    // Today's first answers: do2 wrong (1500), do3 right (800), do4 and mi2 late (2000 each),
    // la3 wrong (1000).
    ASSERT_FALSE(all.days.empty());
    EXPECT_EQ(all.days.back(), (DayStatistics{kToday, 5, 1, 1500}));
}

TEST_F(StatisticsTest, PeriodsAndSetsChooseTheirRows) {
    struct Case {
        const char* name;
        Period period;
        std::int64_t session;
        std::optional<std::string> set;
        std::int64_t rows, doAnswers;
        std::vector<std::int64_t> days;
    };
    const Case cases[] = {
        {"today", Period::Today, 0, std::nullopt, 3, 3, {kToday}},
        {"last 7 days", Period::Last7Days, 0, std::nullopt, 5, 3, {kToday - 3, kToday}},
        {"last 30 days",
         Period::Last30Days,
         0,
         std::nullopt,
         8,
         4,
         {kToday - 10, kToday - 3, kToday}},
        {"session 1", Period::Session, 1, std::nullopt, 3, 1, {kToday - 10}},
        {"session 2", Period::Session, 2, std::nullopt, 5, 3, {kToday - 3, kToday}},
        {"one set", Period::AllTime, 0, "my, \"own\" flute", 1, 1, {kToday}},
        {"a set today", Period::Today, 0, "piano", 2, 2, {kToday}},
        {"a set with no rows", Period::AllTime, 0, "strings", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Filter filter = MakeFilter(c.period, kNowMs, c.session, c.set);
        EXPECT_EQ(m_log->Count(filter).value(), c.rows);
        const Statistics statistics = Compute(c.period, c.session, c.set);
        EXPECT_EQ(statistics.groups[kDo].answers, c.doAnswers);
        std::vector<std::int64_t> days;
        for (const DayStatistics& day : statistics.days) {
            days.push_back(day.day);
        }
        EXPECT_EQ(days, c.days);
    }
}

// A tone's error is the nearest way round the octave: Si 6 for Do 1 is a sub-step flat, not 71
// sharp, and half an octave keeps its side.
TEST_F(ProgressTest, AnErrorIsTheNearestWayRoundTheOctave) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    std::vector<Trial> rows;
    const auto add = [&](int count, Tone target, Tone answer) {
        for (int i = 0; i < count; ++i) {
            Trial row = Row(kNowMs + static_cast<std::int64_t>(rows.size()) * 1000, 1, "piano",
                            "quiz", ToneStem(target), ToneStem(answer), 1, false, 900, false);
            rows.push_back(row);
        }
    };
    add(20, Tone{kDo, 1}, Tone{kSi, 6});
    add(20, Tone{kSi, 6}, Tone{kDo, 1});
    add(1, Tone{kRe, 1}, Tone{8, 1}); // half an octave up
    add(1, Tone{8, 1}, Tone{kRe, 1}); // and down
    ASSERT_TRUE(log->Import(rows));
    const Statistics all = log->Compute(MakeFilter(Period::AllTime, kNowMs)).value();
    EXPECT_DOUBLE_EQ(*all.groups[kDo].meanErrorCents, -100.0 / 6);
    EXPECT_DOUBLE_EQ(*all.groups[kSi].meanErrorCents, 100.0 / 6);
    EXPECT_DOUBLE_EQ(*all.groups[kRe].meanErrorCents, 600.0);
    EXPECT_DOUBLE_EQ(*all.groups[8].meanErrorCents, -600.0);
    EXPECT_EQ(all.errorHistogram,
              (std::map<int, std::int64_t>{{-36, 1}, {-1, 20}, {1, 20}, {36, 1}}));
    EXPECT_EQ(SubStepsFromTarget(ToneIndex(kDo, 1), ToneIndex(kSi, 6)), -1);
    EXPECT_EQ(SubStepsFromTarget(ToneIndex(kSi, 6), ToneIndex(kDo, 1)), 1);
    EXPECT_EQ(SubStepsFromTarget(ToneIndex(kDo, 1), ToneIndex(kRe, 3)), 14);
}

TEST_F(StatisticsTest, TodayFollowsTheLocalCalendar) {
    // 02:00 UTC on the 16th is still the 15th three hours west of Greenwich.
    setenv("TZ", "XYZ3", 1);
    tzset();
    EXPECT_EQ(LocalDay(kNowMs - 8 * 3600 * 1000), kToday - 1);
    EXPECT_EQ(LocalDay(kNowMs), kToday);
}

// The periods at their edges, in New York, where the local day begins five hours after UTC's:
// "now" is 23:00 on the 16th, already the 17th in UTC, and the rows lie on both sides of local
// midnights and exactly 6, 7 and 8 days back.
TEST_F(ProgressTest, PeriodsTakeWholeLocalDaysUpToTheirEdges) {
    const NewYorkTime zone;
    auto log = OpenLog();
    ASSERT_TRUE(log);
    const std::int64_t now = LocalTimeMs(2026, 12, 16, 23, 0);
    struct Row {
        const char* what;
        std::int64_t timeMs;
        std::int64_t day;
    };
    const Row rows[] = {
        {"22:00 today, 03:00 tomorrow in UTC", LocalTimeMs(2026, 12, 16, 22, 0), kToday},
        {"local midnight today", LocalTimeMs(2026, 12, 16, 0, 0), kToday},
        {"the last millisecond of yesterday", LocalTimeMs(2026, 12, 15, 23, 59, 59, 999),
         kToday - 1},
        {"exactly 6 days old", now - 6 * kDayMs, kToday - 6},
        {"local midnight 6 days back", LocalTimeMs(2026, 12, 10, 0, 0), kToday - 6},
        {"the last millisecond 7 days back", LocalTimeMs(2026, 12, 9, 23, 59, 59, 999), kToday - 7},
        {"exactly 7 days old", now - 7 * kDayMs, kToday - 7},
        {"exactly 8 days old", now - 8 * kDayMs, kToday - 8},
        {"local midnight 29 days back", LocalTimeMs(2026, 11, 17, 0, 0), kToday - 29},
        {"the last millisecond 30 days back", LocalTimeMs(2026, 11, 16, 23, 59, 59, 999),
         kToday - 30},
    };
    std::vector<Trial> trials;
    std::map<std::int64_t, std::int64_t> answersOfDay;
    for (const Row& row : rows) {
        EXPECT_EQ(LocalDay(row.timeMs), row.day) << row.what;
        trials.push_back(LaAnsweredAt(row.timeMs));
        ++answersOfDay[row.day];
    }
    ASSERT_TRUE(log->Import(trials));

    // Each row is kept under its local day.
    const auto all = log->Compute(MakeFilter(Period::AllTime, now));
    ASSERT_TRUE(all.ok());
    std::map<std::int64_t, std::int64_t> keptOfDay;
    for (const DayStatistics& day : all.value().days) {
        keptOfDay[day.day] = day.firstAnswers;
    }
    EXPECT_EQ(keptOfDay, answersOfDay);

    struct Case {
        Period period;
        std::int64_t rows; // of the list above, from its top
        std::int64_t firstDay;
    };
    const Case cases[] = {
        {Period::Today, 2, kToday},
        {Period::Last7Days, 5, kToday - 6},
        {Period::Last30Days, 9, kToday - 29},
        {Period::AllTime, 10, kToday - 30},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.period));
        const Filter filter = MakeFilter(each.period, now);
        EXPECT_EQ(log->Count(filter).value(), each.rows);
        const auto statistics = log->Compute(filter);
        ASSERT_TRUE(statistics.ok());
        EXPECT_EQ(statistics.value().groups[kLa].answers, each.rows);
        ASSERT_FALSE(statistics.value().days.empty());
        EXPECT_EQ(statistics.value().days.front().day, each.firstDay);
        EXPECT_EQ(statistics.value().days.back().day, kToday);
    }
}

} // namespace
