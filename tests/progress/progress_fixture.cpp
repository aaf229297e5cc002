// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/progress/progress_fixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

using progress::Trial;

// Gives each progress test a private folder and a known time zone, and builds the rows the tests
// import. The constructor and destructor of the fixture frame each test; OpenLog puts its database
// in that folder. NewYorkTime changes the same process-wide TZ variable, so an instance must end
// before code that expects UTC days runs. FixtureTrials and LateMissTrials spell their rows
// through Row, with times counted from kNowMs, so the second list can be imported after the first.
ProgressTest::ProgressTest() {
    setenv("TZ", "UTC", 1);
    tzset();
    // mkdtemp writes the chosen name over the six X's, so it needs this writable string; m_folder
    // is set only if the folder was made.
    std::string folder =
        std::filesystem::temp_directory_path().string() + "/audelo-progress-XXXXXX";
    if (mkdtemp(folder.data())) {
        m_folder = folder;
    }
}

ProgressTest::~ProgressTest() {
    std::error_code ignored;
    // A test may have taken away the folder's permissions, which would block the removal; the
    // error codes keep the destructor from throwing.
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_folder, ignored);
}

NewYorkTime::NewYorkTime() {
    // M3.2.0 is the second Sunday of March and M11.1.0 the first of November, both at 02:00 by
    // default: 8 March and 1 November in 2026.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
}

NewYorkTime::~NewYorkTime() {
    setenv("TZ", "UTC", 1);
    tzset();
}

pid_t ForkWithTmpfsAt(const std::string& folder, const char* size) {
    const std::string options = std::string("size=") + size;
    const pid_t child = fork();
    // The order matters: the child leaves the shared mount table, then makes its mounts private so
    // that the tmpfs does not spread back to the parent's.
    if (child == 0 && (unshare(CLONE_NEWNS) != 0 ||
                       mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                       mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)) {
        // _exit skips the exit handlers and buffered output copied from the parent.
        _exit(3);
    }
    return child;
}

progress::Trial LaAnsweredAt(std::int64_t timeMs) {
    progress::Trial row;
    row.timeMs = timeMs;
    row.session = 4;
    row.set = "piano";
    row.target = Tone{9, 1};
    row.answer = Tone{9, 1};
    row.correct = true;
    row.reactionMs = 900;
    return row;
}

std::int64_t LocalTimeMs(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether summer time holds; 0 would put noon on 1 July in New York at
    // 17:00 UTC instead of 16:00.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000 + millisecond;
}

std::unique_ptr<progress::TrialLog> ProgressTest::OpenLog(const std::string& name) {
    auto opened = progress::TrialLog::Open(PathOf(name));
    if (!opened) {
        ADD_FAILURE() << opened.error().file << ": " << opened.error().cause;
        return nullptr;
    }
    return std::move(opened.value());
}

Trial Row(std::int64_t timeMs, std::int64_t session, std::string set, std::string_view mode,
          std::string_view target, std::string_view answer, int attempt, bool correct,
          std::int64_t reactionMs, bool late) {
    Trial row;
    row.timeMs = timeMs;
    row.session = session;
    row.set = std::move(set);
    const auto modeOfWord = progress::TrialModeOfWord(mode);
    const auto targetTone = ToneOfStem(target);
    const auto answerTone = ToneOfStem(answer);
    // An empty answer is let through as a late miss; another stem that gives no tone is an error.
    if (!modeOfWord || !targetTone || (!answer.empty() && !answerTone)) {
        ADD_FAILURE() << "no row of mode '" << mode << "', target '" << target << "', answer '"
                      << answer << "'";
        return row;
    }
    row.mode = *modeOfWord;
    row.target = *targetTone;
    row.answer = answerTone;
    row.attempt = attempt;
    row.correct = correct;
    row.reactionMs = reactionMs;
    row.late = late;
    return row;
}

std::vector<Trial> FixtureTrials() {
    // at(-10, 5) is kNowMs - 864000000 + 5000.
    const auto at = [](int dayOffset, int seconds) {
        return kNowMs + dayOffset * kDayMs + seconds * 1000;
    };
    return {
        // Ten days ago, session 1.
        Row(at(-10, 0), 1, "piano", "quiz", "do1", "do1", 1, true, 1000, false),
        Row(at(-10, 5), 1, "piano", "quiz", "re3", "re5", 1, false, 2000, false),
        Row(at(-10, 9), 1, "piano", "quiz", "re3", "re3", 2, true, 500, false),
        // Three days ago and today, session 2.
        Row(at(-3, 0), 2, "piano", "quiz", "si6", "si4", 1, false, 1200, false),
        Row(at(-3, 4), 2, "piano", "quiz", "si6", "si6", 2, true, 300, false),
        Row(at(0, 0), 2, "piano", "quiz", "do2", "do#2", 1, false, 1500, false),
        Row(at(0, 4), 2, "piano", "quiz", "do2", "do2", 2, true, 700, false),
        Row(at(0, 9), 2, "my, \"own\" flute", "quiz", "do3", "do3", 1, true, 800, false),
    };
}

std::vector<Trial> LateMissTrials() {
    // Starting a minute after kNowMs puts these rows after the fixture's last, at 9 seconds.
    const auto at = [](int seconds) { return kNowMs + 60000 + seconds * 1000; };
    std::vector<Trial> rows{
        Row(at(0), 3, "piano", "quiz", "do4", "", 1, false, 2000, true),
        Row(at(3), 3, "piano", "quiz", "do4", "do4", 2, true, 700, false),
        Row(at(6), 3, "piano", "quiz", "mi2", "", 1, false, 2000, true),
        Row(at(9), 3, "piano", "quiz", "la3", "la5", 1, false, 1000, false),
        Row(at(13), 3, "piano", "quiz", "la3", "", 2, false, 2000, true),
        Row(at(16), 3, "piano", "quiz", "la3", "la3", 3, true, 900, false),
    };
    // Row takes no answer window, so it is set here, equal to the late rows' reaction of 2000 ms.
    for (Trial& row : rows) {
        row.answerWindowMs = 2000;
    }
    return rows;
}
