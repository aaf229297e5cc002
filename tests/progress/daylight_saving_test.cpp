// SPDX-License-Identifier: GPL-3.0-or-later
// Days and periods in a zone whose offset changes twice a year: a day of 23 and one of 25
// hours, and an hour that happens twice. A day worked out with the offset of another moment
// (now's, or a fixed one) puts rows near these changes on the wrong day.
#include "tests/progress/progress_fixture.h"

#include "core/progress/statistics.h"
#include "core/progress/trial.h"

#include <chrono>

using namespace progress;
using namespace std::chrono;

namespace {

std::int64_t DayOf(int y, unsigned m, unsigned d) {
    return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}

std::int64_t UtcMs(int y, unsigned m, unsigned d, int hour, int minute, int second = 0,
                   int millisecond = 0) {
    return DayOf(y, m, d) * kDayMs + ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} +
           millisecond;
}

struct Moment {
    const char* what;
    std::int64_t timeMs;
    std::int64_t day;
};

// In New York the clocks went forward on 8 March 2026 (02:00 EST became 03:00 EDT, at 07:00
// UTC) and back on 1 November 2026 (02:00 EDT became 01:00 EST, at 06:00 UTC).
const Moment kMoments[] = {
    {"23:59:59.999 EST on 7 March", UtcMs(2026, 3, 8, 4, 59, 59, 999), DayOf(2026, 3, 7)},
    {"01:59 EST on 8 March", UtcMs(2026, 3, 8, 6, 59), DayOf(2026, 3, 8)},
    {"03:00 EDT on 8 March, a minute later", UtcMs(2026, 3, 8, 7, 0), DayOf(2026, 3, 8)},
    {"23:59:59.999 EDT on 8 March", UtcMs(2026, 3, 9, 3, 59, 59, 999), DayOf(2026, 3, 8)},
    {"midnight EDT on 9 March", UtcMs(2026, 3, 9, 4, 0), DayOf(2026, 3, 9)},
    {"23:59:59.999 EDT on 31 October", UtcMs(2026, 11, 1, 3, 59, 59, 999), DayOf(2026, 10, 31)},
    {"00:30 EDT on 1 November", UtcMs(2026, 11, 1, 4, 30), DayOf(2026, 11, 1)},
    {"01:30 EDT, the first time", UtcMs(2026, 11, 1, 5, 30), DayOf(2026, 11, 1)},
    {"01:30 EST, the second time", UtcMs(2026, 11, 1, 6, 30), DayOf(2026, 11, 1)},
    {"23:59:59.999 EST on 1 November", UtcMs(2026, 11, 2, 4, 59, 59, 999), DayOf(2026, 11, 1)},
    {"midnight EST on 2 November", UtcMs(2026, 11, 2, 5, 0), DayOf(2026, 11, 2)},
};

TEST(DaylightSaving, EachMomentFallsOnItsLocalDay) {
    const NewYorkTime zone;
    for (const Moment& moment : kMoments) {
        EXPECT_EQ(LocalDay(moment.timeMs), moment.day) << moment.what;
    }
}

// A week that holds the 25-hour day: "Last 7 days" on 7 November takes 1 November from its
// first minute to its last, and nothing of 31 October.
TEST_F(ProgressTest, AWeekAcrossTheChangeTakesItsSevenWholeDays) {
    const NewYorkTime zone;
    auto log = OpenLog();
    ASSERT_TRUE(log);
    std::vector<Trial> trials;
    std::int64_t inTheWeek = 0;
    for (const Moment& moment : kMoments) {
        trials.push_back(LaAnsweredAt(moment.timeMs));
        inTheWeek += moment.day >= DayOf(2026, 11, 1) ? 1 : 0;
    }
    ASSERT_TRUE(log->Import(trials));
    const std::int64_t now = UtcMs(2026, 11, 7, 17, 0); // noon EST
    EXPECT_EQ(log->Count(MakeFilter(Period::Last7Days, now)).value(), inTheWeek);
    EXPECT_EQ(log->Count(MakeFilter(Period::Today, UtcMs(2026, 11, 2, 4, 0))).value(), 4)
        << "1 November, at 23:00 EST, holds its four answers";
}

} // namespace
