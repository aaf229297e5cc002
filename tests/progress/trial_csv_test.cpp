// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV form of the log: its exact text, the round trip, and the files it refuses.
#include "tests/progress/progress_fixture.h"

#include "core/progress/trial_csv.h"

#include <fstream>

using namespace progress;

namespace {

// The form before the answer window was kept, which is read still; the cases of malformed files
// use it, the answer window's own cases the current form.
constexpr char kHeaderLine[] =
    "time,session,set,mode,target,answer,attempt,correct,reaction_ms,late\r\n";
constexpr char kHeaderOfEarlierForm[] =
    "time,session,set,mode,target,answer,attempt,correct,reaction_ms";

std::string Exported(TrialLog& log, const Filter& filter = {}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    const Status status = ExportTrialsCsv(log, filter, memory, "memory");
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    EXPECT_TRUE(status.ok());
    return text;
}

// A right first answer to Do 2 in the set named `set`.
Trial AnswerInSet(const std::string& set, std::int64_t timeMs) {
    Trial row;
    row.timeMs = timeMs;
    row.session = 5;
    row.set = set;
    row.target = Tone{0, 2};
    row.answer = Tone{0, 2};
    row.correct = true;
    row.reactionMs = 650;
    return row;
}

TEST(UtcTimeTest, FormatsAndParsesTheMillisecond) {
    EXPECT_EQ(FormatUtcTime(kNowMs + 7), "2026-12-16T10:00:00.007Z");
    EXPECT_EQ(FormatUtcTime(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(ParseUtcTime("2026-12-16T10:00:00.007Z"), kNowMs + 7);
    for (const char* bad :
         {"2026-12-16T10:00:00Z", "2026-12-16 10:00:00.007Z", "2026-12-16T10:00:00.007+01:00",
          "2026-02-30T10:00:00.000Z", "2026-12-16T24:00:00.000Z", "2026-12-16T10:00:00.007"}) {
        EXPECT_FALSE(ParseUtcTime(bad)) << bad;
    }
}

TEST_F(ProgressTest, ExportWritesTheHeaderAndQuotesWhatNeedsIt) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Import(FixtureTrials()));
    ASSERT_TRUE(log->Import(LateMissTrials()));
    const std::string text = Exported(*log, MakeFilter(Period::Today, kNowMs));
    EXPECT_EQ(
        text.substr(0, text.find("2026-12-16T10:01:03")),
        std::string(kCsvHeader) +
            "\r\n"
            "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do#2,1,0,1500,0,0\r\n"
            "2026-12-16T10:00:04.000Z,2,piano,quiz,do2,do2,2,1,700,0,0\r\n"
            "2026-12-16T10:00:09.000Z,2,\"my, \"\"own\"\" flute\",quiz,do3,do3,1,1,800,0,0\r\n"
            "2026-12-16T10:01:00.000Z,3,piano,quiz,do4,,1,0,2000,1,2000\r\n");
}

TEST_F(ProgressTest, ExportThenImportGivesTheSameStatisticsAndSkipsRowsPresent) {
    auto source = OpenLog("source.sqlite");
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->Import(FixtureTrials()));
    ASSERT_TRUE(source->Import(LateMissTrials()));
    { std::ofstream(PathOf("export.csv"), std::ios::binary) << Exported(*source); }
    auto target = OpenLog("target.sqlite");
    ASSERT_TRUE(target);
    const auto imported = ImportTrialsCsv(*target, PathOf("export.csv"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported.value().added, 14);
    EXPECT_EQ(imported.value().alreadyPresent, 0);

    for (const Period period : {Period::AllTime, Period::Today, Period::Last7Days}) {
        const Filter filter = MakeFilter(period, kNowMs);
        const Statistics before = source->Compute(filter).value();
        const Statistics after = target->Compute(filter).value();
        EXPECT_EQ(after.confusion, before.confusion);
        EXPECT_EQ(after.errorHistogram, before.errorHistogram);
        EXPECT_EQ(after.days, before.days);
        for (int group = 0; group < kToneGroupCount; ++group) {
            EXPECT_EQ(after.groups[group].answers, before.groups[group].answers);
            EXPECT_EQ(after.groups[group].lateMisses, before.groups[group].lateMisses);
            EXPECT_EQ(after.groups[group].firstCorrect, before.groups[group].firstCorrect);
            EXPECT_EQ(after.groups[group].medianReactionMs, before.groups[group].medianReactionMs);
            EXPECT_EQ(after.groups[group].meanErrorCents, before.groups[group].meanErrorCents);
        }
    }
    EXPECT_EQ(Exported(*target), Exported(*source));

    const auto again = ImportTrialsCsv(*target, PathOf("export.csv"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value().added, 0);
    EXPECT_EQ(again.value().alreadyPresent, 14);
    EXPECT_EQ(target->Count(Filter{}).value(), 14);
    EXPECT_EQ(target->Count(MakeFilter(Period::Session, kNowMs, 3)).value(), 6);
}

// A set's name may hold any line break: its export must read back as the rows it came from.
TEST_F(ProgressTest, SetNamesWithLineBreaksComeBackFromTheirExport) {
    auto source = OpenLog("source.sqlite");
    ASSERT_TRUE(source);
    std::vector<Trial> rows;
    for (const char* set : {"piano\nsoft", "piano\rsoft", "piano\r\nsoft", "\npiano", "piano\r",
                            "piano,\r\n\"soft\""}) {
        rows.push_back(AnswerInSet(set, kNowMs + static_cast<std::int64_t>(rows.size()) * 1000));
    }
    ASSERT_TRUE(source->Import(rows));
    { std::ofstream(PathOf("export.csv"), std::ios::binary) << Exported(*source); }

    auto target = OpenLog("target.sqlite");
    ASSERT_TRUE(target);
    const auto imported = ImportTrialsCsv(*target, PathOf("export.csv"));
    ASSERT_TRUE(imported) << imported.error().cause;
    EXPECT_EQ(imported.value().added, static_cast<std::int64_t>(rows.size()));
    std::vector<Trial> back;
    ASSERT_TRUE(target->ForEach({}, [&](const Trial& row) {
        back.push_back(row);
        return true;
    }));
    EXPECT_EQ(back, rows);
}

// Also the form without the late column that earlier releases wrote: its rows are in time.
TEST(TrialsCsvTest, AcceptsLineFeedsAByteOrderMarkAndNoFinalLineEnd) {
    const auto parsed = ParseTrialsCsv(
        "\xEF\xBB\xBFtime,session,set,mode,target,answer,attempt,correct,reaction_ms\n"
        "2026-12-16T10:00:00.000Z,2,\"two\r\nlines\",quiz,do2,do#2,1,0,1500");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed));
    const auto& trials = std::get<std::vector<Trial>>(parsed);
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(trials[0].set, "two\r\nlines");
    EXPECT_EQ(trials[0].answer, ToneOfStem("do#2"));
    EXPECT_FALSE(trials[0].late);
}

// The answer window each row was timed by goes out and comes back with it; a file of the form
// without it gives its rows none, and a window that is no number or negative is refused.
TEST(TrialsCsvTest, TheAnswerWindowIsTheLastColumnAndOptional) {
    const std::string header = std::string(kCsvHeader) + "\r\n";
    const std::string row = "2026-12-16T10:00:00.000Z,2,piano,course,do2,do2,1,1,700,0,";
    const auto parsed = ParseTrialsCsv(header + row + "5000\r\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed));
    const Trial& trial = std::get<std::vector<Trial>>(parsed).at(0);
    EXPECT_EQ(trial.answerWindowMs, 5000);
    EXPECT_EQ(CsvRecord(trial), row + "5000\r\n");

    const auto older = ParseTrialsCsv(kHeaderLine + row.substr(0, row.size() - 1) + "\r\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(older));
    EXPECT_EQ(std::get<std::vector<Trial>>(older).at(0).answerWindowMs, 0);

    for (const char* bad : {"-1", "soon", ""}) {
        SCOPED_TRACE(bad);
        const auto refused = ParseTrialsCsv(header + row + bad + "\r\n");
        ASSERT_TRUE(std::holds_alternative<CsvProblem>(refused));
        EXPECT_NE(std::get<CsvProblem>(refused).reason.find("answer window"), std::string::npos)
            << std::get<CsvProblem>(refused).reason;
    }
}

TEST_F(ProgressTest, AMalformedFileIsRefusedWholeWithItsLineAndReason) {
    const std::string good = "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do2,1,1,700,0\r\n";
    const std::string row = "2026-12-16T10:00:00.000Z,2,piano,quiz,";
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"empty file", "", 1, "header line is missing"},
        {"another header", "time,session,set\r\n" + good, 1, "the header is not"},
        {"too few fields", kHeaderLine + good + "2026-12-16T10:00:00.000Z,2,piano\r\n", 3,
         "3 fields instead of 10"},
        {"too many fields", kHeaderLine + good + good.substr(0, good.size() - 2) + ",1\r\n", 3,
         "11 fields instead of 10"},
        {"a late column under the earlier header",
         kHeaderOfEarlierForm + std::string("\r\n") + good, 2, "10 fields instead of 9"},
        {"blank line", kHeaderLine + std::string("\r\n") + good, 2, "1 fields instead of 10"},
        {"time without milliseconds",
         kHeaderLine + std::string("2026-12-16T10:00:00Z,2,piano,quiz,do2,do2,1,1,700,0\r\n"), 2,
         "the time '2026-12-16T10:00:00Z'"},
        {"session not a number",
         kHeaderLine + std::string("2026-12-16T10:00:00.000Z,two,piano,quiz,do2,do2,1,1,7,0\r\n"),
         2, "the session 'two' is not a number"},
        {"session zero",
         kHeaderLine + std::string("2026-12-16T10:00:00.000Z,0,piano,quiz,do2,do2,1,1,7,0\r\n"), 2,
         "the session is not a positive number"},
        {"empty set",
         kHeaderLine + std::string("2026-12-16T10:00:00.000Z,2,,quiz,do2,do2,1,1,7,0\r\n"), 2,
         "the recording set is empty"},
        {"unknown mode",
         kHeaderLine + std::string("2026-12-16T10:00:00.000Z,2,piano,drill,do2,do2,1,1,7,0\r\n"), 2,
         "the mode 'drill' is not quiz, course or test"},
        {"unknown tone", kHeaderLine + row + "mi#2,do2,1,1,7,0\r\n", 2,
         "the target 'mi#2' is not a tone"},
        {"sub-step 7", kHeaderLine + row + "do2,do7,1,1,7,0\r\n", 2,
         "the answer 'do7' is not a tone"},
        {"attempt zero", kHeaderLine + row + "do2,do2,0,1,7,0\r\n", 2,
         "the attempt is not a positive number"},
        {"correct as a word", kHeaderLine + row + "do2,do2,1,yes,7,0\r\n", 2,
         "correct is 'yes', not 0 or 1"},
        {"negative reaction", kHeaderLine + row + "do2,do2,1,1,-7,0\r\n", 2,
         "the reaction time is negative"},
        {"late as a word", kHeaderLine + row + "do2,,1,0,2000,yes\r\n", 2,
         "late is 'yes', not 0 or 1"},
        {"no answer, not late", kHeaderLine + row + "do2,,1,0,2000,0\r\n", 2,
         "an empty answer is only a late miss"},
        {"no answer, right", kHeaderLine + row + "do2,,1,1,2000,1\r\n", 2,
         "an empty answer is only a late miss"},
        {"no answer in the earlier form",
         kHeaderOfEarlierForm + std::string("\r\n") + row + "do2,,1,0,2000\r\n", 2,
         "an empty answer is only a late miss"},
        {"huge session",
         kHeaderLine +
             std::string("2026-12-16T10:00:00.000Z,99999999999999999999,piano,quiz,do2,do2,1,1,"
                         "7,0\r\n"),
         2, "is not a number"},
        {"quote inside a field",
         kHeaderLine + good +
             std::string("2026-12-16T10:00:00.000Z,2,pi\"ano,quiz,do2,do2,1,1,7,0\r\n"),
         3, "a quote inside a field"},
        {"text after a closing quote",
         kHeaderLine +
             std::string("2026-12-16T10:00:00.000Z,2,\"piano\"x,quiz,do2,do2,1,1,7,0\r\n"),
         2, "text after a closing quote"},
        {"quote never closed",
         kHeaderLine + good + std::string("2026-12-16T10:00:00.000Z,2,\"piano,quiz\r\nmore\r\n"), 3,
         "a quoted field is not closed"},
        {"row after a quoted line break",
         kHeaderLine +
             std::string("2026-12-16T10:00:00.000Z,2,\"a\r\nb\",quiz,do2,do2,1,1,7,0\r\n") +
             "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do2,1,1,7\r\n",
         4, "9 fields instead of 10"},
        {"not UTF-8",
         kHeaderLine + std::string("2026-12-16T10:00:00.000Z,2,pi\xE9no,quiz,do2,do2,1,1,7,0\r\n"),
         1, "not UTF-8"},
        {"bare carriage return", kHeaderLine + good + "x\ry\r\n", 3, "carriage return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseTrialsCsv(c.text);
        ASSERT_TRUE(std::holds_alternative<CsvProblem>(parsed));
        const CsvProblem& problem = std::get<CsvProblem>(parsed);
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << problem.reason;
    }

    // Through the log: nothing of a refused file is added, and the error names file and line.
    auto log = OpenLog();
    ASSERT_TRUE(log);
    std::ofstream(PathOf("bad.csv"), std::ios::binary)
        << kHeaderLine << good << "2026-12-16T10:00:00.000Z,2,piano\r\n";
    const auto imported = ImportTrialsCsv(*log, PathOf("bad.csv"));
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().file, PathOf("bad.csv"));
    EXPECT_EQ(imported.error().cause, "line 3: 3 fields instead of 10");
    EXPECT_EQ(log->Count(Filter{}).value(), 0);

    const auto missing = ImportTrialsCsv(*log, PathOf("missing.csv"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().cause, "No such file or directory");
}

} // namespace
