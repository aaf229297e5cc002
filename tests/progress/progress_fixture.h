// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial_log.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A temporary folder for each test, removed afterwards, and the local time zone set to UTC so
// that days are the same on every machine.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest();
    ~ProgressTest() override;

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    // Opens (creating) a log in the folder, failing the test when it cannot.
    std::unique_ptr<progress::TrialLog> OpenLog(const std::string& name = "progress.sqlite");

    std::string m_folder;
};

// The local time zone of New York (five hours west of UTC in winter, four in summer) while it
// lives, then UTC again: days that begin at another hour than UTC's show a day taken in UTC.
// The rule is spelt out, so that no zone file is needed.
class NewYorkTime {
public:
    NewYorkTime();
    ~NewYorkTime();
    NewYorkTime(const NewYorkTime&) = delete;
    NewYorkTime& operator=(const NewYorkTime&) = delete;
};

// Forks a child with a mount table of its own and a tmpfs of `size` (such as "1m") at `folder`,
// so that the mount goes when the child ends. Returns 0 in the child (a child that cannot mount
// ends at once with status 3) and the child's pid in the parent.
pid_t ForkWithTmpfsAt(const std::string& folder, const char* size);

// The moment of a local date and time, in UTC milliseconds since 1970.
std::int64_t LocalTimeMs(int year, int month, int day, int hour, int minute, int second = 0,
                         int millisecond = 0);

// 2026-12-16T10:00:00Z, the "now" of the fixture rows.
inline constexpr std::int64_t kNowMs = 1797415200000;
inline constexpr std::int64_t kDayMs = 86400000;

// A row spelled as the log's columns spell it: the mode's word, the tones' stems and an empty
// answer for none. A word or stem that names nothing fails the test.
progress::Trial Row(std::int64_t timeMs, std::int64_t session, std::string set,
                    std::string_view mode, std::string_view target, std::string_view answer,
                    int attempt, bool correct, std::int64_t reactionMs, bool late);

// A right first answer to La 1 at `timeMs`, in session 4 with the piano set.
progress::Trial LaAnsweredAt(std::int64_t timeMs);

// Eight answers in two sessions over three days and two sets; the tests state what they add
// up to.
std::vector<progress::Trial> FixtureTrials();
// Six answers of a third session today under a 2 s answer window, three of them late misses:
// do4 runs out then is named; mi2 runs out and is left; la3 is named la5, runs out, then is
// named.
std::vector<progress::Trial> LateMissTrials();
