// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV form of the log: its exact text, the round trip, and the files it refuses.
#include "tests/progress/progress_fixture.h"

#include "core/progress/trial_csv.h"
#include "core/progress/trial_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace progress;

namespace {

// The form before the answer window was kept, which is read still; the cases of malformed files
// use it, the answer window's own cases the current form.
constexpr char kHeaderLine[] =
    "time,session,set,mode,target,answer,attempt,correct,reaction_ms,late\r\n";
// Unlike kHeaderLine this carries no line end, so the cases that use it add "\r\n" themselves. It
// names 9 columns against the 10 of kHeaderLine.
constexpr char kHeaderOfEarlierForm[] =
    "time,session,set,mode,target,answer,attempt,correct,reaction_ms";

// Runs the export into a memory stream and hands back its exact bytes. A failed export is noted
// with EXPECT rather than ASSERT, so the caller still gets what was written up to the failure. The
// default filter takes the whole log.
std::string Exported(TrialLog& log, const Filter& filter = {}) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    const Status status = ExportTrialsCsv(log, filter, memory, "memory");
    // open_memstream sets buffer and size only on a flush or close, so the stream has to be closed
    // before the text is built from them. The buffer then belongs to the caller, hence the free
    // below.
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    EXPECT_TRUE(status.ok());
    return text;
}

// A right first answer to Do 2 in the set named `set`.
Trial AnswerInSet(const std::string& set, std::int64_t timeMs) {
    // Fields not set here keep the defaults of Trial. The mode among them is quiz, as the exported
    // rows of this helper show. Callers that put several rows in one log give each its own time,
    // so that none counts as present already.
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

// kNowMs stands for 2026-12-16T10:00:00.000Z, and adding 7 moves only the last digit of the
// milliseconds. The parser takes just the form the formatter writes. The refused texts lack the
// milliseconds, have a space for the 'T', an offset for the 'Z' or no zone at all, or name a day
// or an hour that does not exist.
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
    // The export goes through the same filter as the statistics, so the first row expected below
    // is the first of today's rows.
    const std::string text = Exported(*log, MakeFilter(Period::Today, kNowMs));
    // The comparison stops before the row of 10:01:03. Were that row missing, find would give
    // npos, substr would take the whole text, and the test would fail. The four commas at the end
    // of each row are the empty timbre, cents, preset and level. The set name with a comma and
    // quotes is quoted, with its quotes doubled, and the late miss has an empty answer, late 1 and
    // a window of 2000.
    EXPECT_EQ(text.substr(0, text.find("2026-12-16T10:01:03")),
              std::string(kCsvHeader) +
                  "\r\n"
                  "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do#2,1,0,1500,0,0,4,,,,\r\n"
                  "2026-12-16T10:00:04.000Z,2,piano,quiz,do2,do2,2,1,700,0,0,4,,,,\r\n"
                  "2026-12-16T10:00:09.000Z,2,\"my, \"\"own\"\" "
                  "flute\",quiz,do3,do3,1,1,800,0,0,4,,,,\r\n"
                  "2026-12-16T10:01:00.000Z,3,piano,quiz,do4,,1,0,2000,1,2000,4,,,,\r\n");
}

// Two logs stand side by side in the test's folder. Whatever the CSV form lost on the way would
// show as a difference between their statistics or between their exports.
TEST_F(ProgressTest, ExportThenImportGivesTheSameStatisticsAndSkipsRowsPresent) {
    auto source = OpenLog("source.sqlite");
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->Import(FixtureTrials()));
    ASSERT_TRUE(source->Import(LateMissTrials()));
    { std::ofstream(PathOf("export.csv"), std::ios::binary) << Exported(*source); }
    auto target = OpenLog("target.sqlite");
    ASSERT_TRUE(target);
    // The stream that wrote the file is a temporary, flushed and closed at the end of its own
    // statement, so the import finds the whole text.
    const auto imported = ImportTrialsCsv(*target, PathOf("export.csv"));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported.value().added, 14);
    EXPECT_EQ(imported.value().alreadyPresent, 0);

    // Each period picks other rows by their time, so a time changed on the way would move rows
    // between the periods, even where the totals over all time still agreed.
    for (const Period period : {Period::AllTime, Period::Today, Period::Last7Days}) {
        const Filter filter = MakeFilter(period, kNowMs);
        const Statistics before = source->Compute(filter).value();
        const Statistics after = target->Compute(filter).value();
        EXPECT_EQ(after.confusion, before.confusion);
        EXPECT_EQ(after.errorHistogram, before.errorHistogram);
        EXPECT_EQ(after.days, before.days);
        // The means and medians are compared without a tolerance: equal rows must give equal
        // figures.
        for (int group = 0; group < kToneGroupCount; ++group) {
            EXPECT_EQ(after.groups[group].answers, before.groups[group].answers);
            EXPECT_EQ(after.groups[group].lateMisses, before.groups[group].lateMisses);
            EXPECT_EQ(after.groups[group].firstCorrect, before.groups[group].firstCorrect);
            EXPECT_EQ(after.groups[group].medianReactionMs, before.groups[group].medianReactionMs);
            EXPECT_EQ(after.groups[group].meanErrorCents, before.groups[group].meanErrorCents);
        }
    }
    // Equal text also covers what the statistics do not look at, such as the order of the rows and
    // the spelling of each field.
    EXPECT_EQ(Exported(*target), Exported(*source));

    // The same file once more: all 14 rows are recognised as present, so an import can be repeated
    // without counting an answer twice.
    const auto again = ImportTrialsCsv(*target, PathOf("export.csv"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value().added, 0);
    EXPECT_EQ(again.value().alreadyPresent, 14);
    EXPECT_EQ(target->Count(Filter{}).value(), 14);
    // The session numbers come over as they were in the file, so a filter on session 3 finds its 6
    // answers in the target log too.
    EXPECT_EQ(target->Count(MakeFilter(Period::Session, kNowMs, 3)).value(), 6);
}

// A set's name may hold any line break: its export must read back as the rows it came from.
TEST_F(ProgressTest, SetNamesWithLineBreaksComeBackFromTheirExport) {
    auto source = OpenLog("source.sqlite");
    ASSERT_TRUE(source);
    std::vector<Trial> rows;
    for (const char* set : {"piano\nsoft", "piano\rsoft", "piano\r\nsoft", "\npiano", "piano\r",
                            "piano,\r\n\"soft\""}) {
        // Times a second apart keep the rows distinct and in the order they are read back, which
        // the comparison of whole vectors at the end relies on.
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
    // The callback returns true to be given the next row. An empty filter visits the whole log.
    ASSERT_TRUE(target->ForEach({}, [&](const Trial& row) {
        back.push_back(row);
        return true;
    }));
    EXPECT_EQ(back, rows);
}

// Also the form without the late column that earlier releases wrote: its rows are in time.
TEST(TrialsCsvTest, AcceptsLineFeedsAByteOrderMarkAndNoFinalLineEnd) {
    // The escape \xBF ends at the 't' of "time", as that is no hexadecimal digit. Line ends
    // outside quotes are bare line feeds here, while the quoted set name holds "\r\n", which has
    // to stay as it is and not be turned into "\n".
    const auto parsed = ParseTrialsCsv(
        "\xEF\xBB\xBFtime,session,set,mode,target,answer,attempt,correct,reaction_ms\n"
        "2026-12-16T10:00:00.000Z,2,\"two\r\nlines\",quiz,do2,do#2,1,0,1500");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed));
    const auto& trials = std::get<std::vector<Trial>>(parsed);
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(trials[0].set, "two\r\nlines");
    EXPECT_EQ(trials[0].answer, ToneOfStem("do#2"));
    // The header has no late column, so the row takes late as false.
    EXPECT_FALSE(trials[0].late);
}

// The answer window, the octave, the timbre and a sung answer's cents go out and come back with
// their row; a file of an earlier form gives its rows no window, the catalogue's octave, no timbre
// and no cents; and a value that no row can hold is refused with its column.
TEST(TrialsCsvTest, TheLaterColumnsAreOptionalAndComeBackAsTheyWere) {
    const std::string header = std::string(kCsvHeader) + "\r\n";
    // This prefix ends after the late field. What is added to it gives the last six: answer
    // window, octave, timbre, cents, preset and level.
    const std::string row = "2026-12-16T10:00:00.000Z,2,voice,sing,do2,do3,1,0,700,0,";
    // The apostrophe before '=' is the guard against formulas. Reading takes it off, so the timbre
    // becomes "=voice, sung", and writing puts it back. The quotes are needed for the comma.
    const auto parsed = ParseTrialsCsv(header + row + "5000,3,\"'=voice, sung\",-12.25,,\r\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed))
        << std::get<CsvProblem>(parsed).reason;
    const Trial& trial = std::get<std::vector<Trial>>(parsed).at(0);
    EXPECT_EQ(trial.mode, TrialMode::Sing);
    EXPECT_EQ(trial.answerWindowMs, 5000);
    EXPECT_EQ(trial.octave, 3);
    EXPECT_EQ(trial.timbre, "=voice, sung");
    EXPECT_EQ(trial.cents, -12.25);
    EXPECT_EQ(CsvRecord(trial), row + "5000,3,\"'=voice, sung\",-12.25,,\r\n");

    // These are the ten fields that the three earlier forms below share. The forms are one that
    // ends with answer_window_ms, one that ends with late, and one with the current columns as far
    // as cents, made by cutting the current header before ",preset".
    const std::string quiz = "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do2,1,1,700,0";
    for (const std::string& text :
         {"time,session,set,mode,target,answer,attempt,correct,reaction_ms,late,answer_window_ms"
          "\r\n" +
              quiz + ",0\r\n",
          std::string(kHeaderLine) + quiz + "\r\n",
          std::string(kCsvHeader).substr(0, std::string_view(kCsvHeader).find(",preset")) + "\r\n" +
              quiz + ",0,4,,\r\n"}) {
        const auto older = ParseTrialsCsv(text);
        ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(older));
        const Trial& old = std::get<std::vector<Trial>>(older).at(0);
        EXPECT_EQ(old.answerWindowMs, 0);
        EXPECT_EQ(old.octave, kCatalogueOctave);
        EXPECT_EQ(old.timbre, "");
        EXPECT_EQ(old.cents, std::nullopt);
        EXPECT_EQ(old.preset, "");
        EXPECT_EQ(old.levelDb, std::nullopt);
        // A row read from an earlier form is written in the current one: window 0, octave 4 and
        // four empty fields, whichever form it came from.
        EXPECT_EQ(CsvRecord(old), quiz + ",0,4,,,,\r\n");
    }

    // Each entry gives the last six fields of an otherwise good sung row. The row is not a test's,
    // so a preset or a level alone is enough to have it refused. The text "nan" is reported as out
    // of range, not as something other than a number.
    const struct {
        const char* later;
        const char* reason;
    } refused[] = {
        {"-1,4,,,,", "the answer window is negative"},
        {"soon,4,,,,", "the answer window 'soon'"},
        {",4,,,,", "the answer window ''"},
        {"0,high,,,,", "the octave 'high' is not a number"},
        {"0,10,,,,", "the octave is not between 0 and 9"},
        {"0,-1,,,,", "the octave is not between 0 and 9"},
        {"0,4,,sharp,,", "the cents 'sharp' are not a number"},
        {"0,4,,600.5,,", "the cents are not between -600 and 600"},
        {"0,4,,nan,,", "the cents are not between -600 and 600"},
        {"0,4,,,naming-40,", "only a test's answer names a preset"},
        {"0,4,,,,-4", "only a test's answer has a level"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.later);
        const auto result = ParseTrialsCsv(header + row + c.later + "\r\n");
        ASSERT_TRUE(std::holds_alternative<CsvProblem>(result));
        // The reasons in the table may be just the beginning of the message, so they are searched
        // for rather than compared whole.
        EXPECT_NE(std::get<CsvProblem>(result).reason.find(c.reason), std::string::npos)
            << std::get<CsvProblem>(result).reason;
    }
    // The row is whole and right except for cents of 3 on a quiz answer. Cents belong to sung
    // answers alone, so the mode decides whether that column may be filled.
    const auto namingWithCents = ParseTrialsCsv(
        header + "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do2,1,1,700,0,0,4,,3,,\r\n");
    ASSERT_TRUE(std::holds_alternative<CsvProblem>(namingWithCents));
    EXPECT_EQ(std::get<CsvProblem>(namingWithCents).reason, "only a sung answer has cents");
    // 65 bytes is one more than the bound, so this is the shortest timbre refused for its length.
    const auto longTimbre =
        ParseTrialsCsv(header + row + "0,4," + std::string(65, 't') + ",,,\r\n");
    ASSERT_TRUE(std::holds_alternative<CsvProblem>(longTimbre));
    EXPECT_EQ(std::get<CsvProblem>(longTimbre).reason, "the timbre is longer than 64 bytes");
}

// A test's row names its preset and the level its target played at: both go out and come back
// through the log and its CSV form, a preset that a spreadsheet would take for a formula (ids may
// begin with '-') with its guard, and a value no row can hold is refused with its column.
TEST_F(ProgressTest, ATestsPresetAndLevelComeBackAsTheyWere) {
    Trial loud = AnswerInSet("synth", kNowMs);
    loud.mode = TrialMode::Assessment;
    loud.preset = "naming-108";
    // A whole number of decibels, to see that it is written as "-1" with no decimals; the -7.5
    // below covers a fraction.
    loud.levelDb = -1;
    Trial soft = loud;
    // One millisecond more for each copy keeps the three rows distinct in the log and in the order
    // of the vector they are compared with.
    soft.timeMs = kNowMs + 1;
    soft.levelDb = -7.5;
    soft.preset = "-odd";
    Trial shortTest = loud;
    shortTest.timeMs = kNowMs + 2;
    shortTest.preset = "short";
    // A test's answer may have a preset and no level. The row then ends in a bare comma, which has
    // to read back as no value and not as 0 dB.
    shortTest.levelDb.reset();
    const std::vector<Trial> rows{loud, soft, shortTest};

    auto log = OpenLog();
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Import(rows));
    std::vector<Trial> read;
    ASSERT_TRUE(log->ForEach(Filter{}, [&](const Trial& trial) {
        read.push_back(trial);
        return true;
    }));
    EXPECT_EQ(read, rows);
    const std::string text = Exported(*log);
    // The two commas in front are the empty timbre and cents. In the row after this one the preset
    // "-odd" gets an apostrophe and the level -7.5 does not: the guard is for text, and a negative
    // number is written plain.
    EXPECT_NE(text.find(",,naming-108,-1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",,'-odd,-7.5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",,short,\r\n"), std::string::npos) << text;
    const auto parsed = ParseTrialsCsv(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed));
    EXPECT_EQ(std::get<std::vector<Trial>>(parsed), rows);

    // The row stops after the empty cents, so each entry below supplies the preset and the level.
    // Its mode is test, the one in which both may be filled, so what is refused is the value
    // itself.
    const std::string row = std::string(kCsvHeader) +
                            "\r\n2026-12-16T10:00:00.000Z,2,synth,test,do2,do2,1,1,700,0,0,4,,,";
    const struct {
        std::string later;
        const char* reason;
    } refused[] = {
        {"Naming,-1", "the preset is not 1 to 64 lower-case letters, digits and '-'"},
        {"naming_108,-1", "the preset is not 1 to 64 lower-case letters, digits and '-'"},
        {std::string(65, 'n') + ",-1",
         "the preset is not 1 to 64 lower-case letters, digits and '-'"},
        {"naming-108,loud", "the level 'loud' is not a number"},
        {"naming-108,0.5", "the level is not between -60 and 0 dB"},
        {"naming-108,-60.5", "the level is not between -60 and 0 dB"},
        {"naming-108,nan", "the level is not between -60 and 0 dB"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.later);
        const auto result = ParseTrialsCsv(row + c.later + "\r\n");
        ASSERT_TRUE(std::holds_alternative<CsvProblem>(result));
        // The whole reason is compared here, so a change in the wording of a message has to be
        // made in this table too.
        EXPECT_EQ(std::get<CsvProblem>(result).reason, c.reason);
    }
    // The bound itself is allowed: -60 passes where -60.5 was refused, and a preset of a single
    // letter is long enough.
    EXPECT_TRUE(std::holds_alternative<std::vector<Trial>>(ParseTrialsCsv(row + "x,-60\r\n")));
}

// The log keeps what a row carries beyond the tone, and a row of a sung answer without cents
// (one sung too far off to name) reads back without them.
TEST_F(ProgressTest, TheLogKeepsOctaveTimbreAndCents) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    Trial sung = AnswerInSet("voice", kNowMs);
    sung.mode = TrialMode::Sing;
    sung.octave = 2;
    sung.timbre = "voice";
    // -3/7 has no finite decimal or binary form, so it comes back equal only if the log and the
    // CSV text keep the full precision of the double. Text rounded to a few decimals would fail
    // the comparison of rows below.
    sung.cents = -3.0 / 7.0;
    Trial heard = AnswerInSet("organ", kNowMs + 1);
    // A heard answer carries octave and timbre too, but no cents, which sung answers alone may
    // have.
    heard.octave = 6;
    heard.timbre = "organ";
    Trial uncounted = sung;
    uncounted.timeMs = kNowMs + 2;
    // The mode stays Sing, so this covers cents that are missing where they would be allowed. They
    // must come back as no value, not as 0.
    uncounted.cents.reset();
    const std::vector<Trial> rows{sung, heard, uncounted};
    ASSERT_TRUE(log->Import(rows));
    std::vector<Trial> read;
    ASSERT_TRUE(log->ForEach(Filter{}, [&](const Trial& trial) {
        read.push_back(trial);
        return true;
    }));
    EXPECT_EQ(read, rows);
    const auto parsed = ParseTrialsCsv(Exported(*log));
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed));
    EXPECT_EQ(std::get<std::vector<Trial>>(parsed), rows);
}

TEST_F(ProgressTest, AMalformedFileIsRefusedWholeWithItsLineAndReason) {
    const std::string good = "2026-12-16T10:00:00.000Z,2,piano,quiz,do2,do2,1,1,700,0\r\n";
    // Stops after the mode, so that a case using it spells out just the fields from the target on,
    // in the 10 columns of kHeaderLine.
    const std::string row = "2026-12-16T10:00:00.000Z,2,piano,quiz,";
    const struct {
        const char* name;
        // Built as std::string because some cases join several pieces or repeat a character. A
        // blank line counts as one empty field, and a row is measured by the header above it, so
        // ten fields are too many under the header of nine.
        std::string text;
        int line;
        // A part of the message is enough. The session 99999999999999999999 overflows 64 bits and
        // so "is not a number", while 9223372036854775807 can still be read and is refused by the
        // bound of 1000000000000 instead.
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
         "the mode 'drill' is not quiz, course, test or sing"},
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
         kHeaderLine + good +
             std::string("2026-12-16T10:00:00.000Z,2,pi\xE9no,quiz,do2,do2,1,1,7,0\r\n"),
         3, "not UTF-8"},
        {"a field longer than any row's", kHeaderLine + std::string(70000, 'x') + "\r\n", 2,
         "a field is longer than 65536 bytes"},
        {"more fields than any row's", kHeaderLine + std::string(100, ',') + "\r\n", 2,
         "more than 64 fields"},
        // Values a row can hold but no answer has: each would break a figure or the log.
        {"largest session",
         kHeaderLine +
             std::string("2026-12-16T10:00:00.000Z,9223372036854775807,piano,quiz,do2,do2,1,1,"
                         "7,0\r\n"),
         2, "the session is above 1000000000000"},
        {"largest attempt", kHeaderLine + row + "do2,do2,2147483647,1,7,0\r\n", 2,
         "the attempt is above 1000000"},
        {"reaction of 285 million years",
         kHeaderLine + row + "do2,do2,1,1,9000000000000000000,0\r\n", 2,
         "the reaction time is longer than a day (86400000 ms)"},
        {"year 0000",
         kHeaderLine + std::string("0000-01-01T00:00:00.000Z,2,piano,quiz,do2,do2,1,1,7,0\r\n"), 2,
         "the time is not between the years 2000 and 2199"},
        {"year 9999",
         kHeaderLine + std::string("9999-12-31T23:59:59.999Z,2,piano,quiz,do2,do2,1,1,7,0\r\n"), 2,
         "the time is not between the years 2000 and 2199"},
        {"the last moment of 1999",
         kHeaderLine + std::string("1999-12-31T23:59:59.999Z,2,piano,quiz,do2,do2,1,1,7,0\r\n"), 2,
         "the time is not between the years 2000 and 2199"},
        {"bare carriage return", kHeaderLine + good + "x\ry\r\n", 3, "carriage return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty() && c.line != 1);
        const auto parsed = ParseTrialsCsv(c.text);
        ASSERT_TRUE(std::holds_alternative<CsvProblem>(parsed));
        const CsvProblem& problem = std::get<CsvProblem>(parsed);
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << problem.reason;
    }

    // Through the log: nothing of a refused file is added, and the error names file and line.
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // The first row is good and the second has 3 fields. That the log still counts 0 afterwards
    // shows that the good row was not added before the fault was found.
    std::ofstream(PathOf("bad.csv"), std::ios::binary)
        << kHeaderLine << good << "2026-12-16T10:00:00.000Z,2,piano\r\n";
    const auto imported = ImportTrialsCsv(*log, PathOf("bad.csv"));
    ASSERT_FALSE(imported);
    // The file is named in a field of its own, apart from the cause, and the cause starts with the
    // line.
    EXPECT_EQ(imported.error().file, PathOf("bad.csv"));
    EXPECT_EQ(imported.error().cause, "line 3: 3 fields instead of 10");
    EXPECT_EQ(log->Count(Filter{}).value(), 0);

    // A file that cannot be opened has no line to name, so its cause is the system's own text.
    const auto missing = ImportTrialsCsv(*log, PathOf("missing.csv"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().cause, "No such file or directory");
}

// The edges of what a row may hold are kept.
TEST_F(ProgressTest, RowsAtTheEdgesOfTheBoundsAreKept) {
    // The first row has the earliest time and the largest session, attempt and reaction time
    // allowed; a reaction of 86400000 ms is exactly one day. The second has the last millisecond
    // of 2199, the smallest session and attempt, and a reaction of 0.
    const auto parsed = ParseTrialsCsv(
        std::string(kHeaderLine) +
        "2000-01-01T00:00:00.000Z,1000000000000,piano,quiz,do2,do2,1000000,0,86400000,0\r\n"
        "2199-12-31T23:59:59.999Z,1,piano,quiz,do2,do2,1,1,0,0\r\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Trial>>(parsed))
        << std::get<CsvProblem>(parsed).reason;
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // The rows go into a log as well, so that bounds the parser lets through are shown to fit what
    // the log accepts.
    const auto imported = log->Import(std::get<std::vector<Trial>>(parsed));
    ASSERT_TRUE(imported) << imported.error().cause;
    EXPECT_EQ(imported.value().added, 2);
}

// A set name a spreadsheet would run as a formula is written with an apostrophe before it, and
// every name comes back from its export exactly, a real apostrophe included.
TEST_F(ProgressTest, ExportedSetNamesRunNoFormulaAndComeBackAsTheyWere) {
    // An apostrophe goes before a name that begins with '=', '+', '-', '@', a tab, a carriage
    // return or an apostrophe. The last is what makes the reading exact: taking off one apostrophe
    // turns "''=1" back into "'=1", where an unmarked "'=1" would come back as "=1". A sign
    // further on, as in "piano=1", changes nothing. Quotes are added on top only where commas,
    // quotes or line breaks need them.
    const struct {
        const char* set;
        const char* field; // as the export writes it
    } cases[] = {
        {"=HYPERLINK(\"http://example.invalid\",\"x\")",
         "\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"x\"\")\""},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+2", "'+1+2"},
        {"-2", "'-2"},
        {"@SUM(1)", "'@SUM(1)"},
        {"\tpiano", "'\tpiano"},
        {"\rpiano", "\"'\rpiano\""},
        {"'piano", "''piano"},
        {"''piano", "'''piano"},
        {"'=1", "''=1"},
        {"'", "''"},
        {"piano=1", "piano=1"},
        {"piano", "piano"},
    };
    auto source = OpenLog("source.sqlite");
    ASSERT_TRUE(source);
    std::vector<Trial> rows;
    for (const auto& c : cases) {
        rows.push_back(AnswerInSet(c.set, kNowMs + static_cast<std::int64_t>(rows.size()) * 1000));
    }
    ASSERT_TRUE(source->Import(rows));
    const std::string text = Exported(*source);
    // Steps over the header, so that `at` stands at the first character of the first row.
    std::size_t at = text.find("\r\n") + 2;
    std::int64_t second = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // The part of the row up to the mode, with session 5 and times a second apart as set for
        // the rows above. Comparing the text on both sides of the name also shows that nothing was
        // added around it.
        const std::string prefix =
            FormatUtcTime(kNowMs + 1000 * second++) + ",5," + c.field + ",quiz,";
        EXPECT_EQ(text.substr(at, prefix.size()), prefix);
        // The search for the row's end starts behind the prefix, so nothing inside the set name
        // can be taken for it.
        at = text.find("\r\n", at + prefix.size()) + 2;
    }
    { std::ofstream(PathOf("export.csv"), std::ios::binary) << text; }
    auto target = OpenLog("target.sqlite");
    ASSERT_TRUE(target);
    ASSERT_TRUE(ImportTrialsCsv(*target, PathOf("export.csv")));
    std::vector<Trial> back;
    ASSERT_TRUE(target->ForEach({}, [&](const Trial& row) {
        back.push_back(row);
        return true;
    }));
    EXPECT_EQ(back, rows);
}

// A CSV file of `rows` right first answers, one a second from kNowMs.
std::string GeneratedCsv(std::int64_t rows) {
    // The rows come from CsvRecord, line ends included, so the file has the form an export gives.
    // Times a second apart keep the rows distinct, so an import adds exactly as many as were asked
    // for.
    std::string text = std::string(kCsvHeader) + "\r\n";
    for (std::int64_t row = 0; row < rows; ++row) {
        text += CsvRecord(AnswerInSet("piano", kNowMs + row * 1000));
    }
    return text;
}

// Opens a connection of its own, read-only, which sees what has been committed and not what
// another connection still holds in a transaction. Gives -1 when the log cannot be opened, which
// matches no count expected here.
std::int64_t CountIn(const std::string& path) {
    auto log = TrialLog::Open(path, {.readOnly = true});
    return log ? log.value()->Count(Filter{}).value() : -1;
}

// The file is read a buffer at a time, and its rows are committed a piece at a time: each piece
// is in the log, for any other connection to see, when the next is read.
TEST_F(ProgressTest, ImportReadsTheFilePiecewiseAndCommitsItInPieces) {
    // With pieces of 1000 rows this makes three full ones and a last one of 500, so the remainder
    // at the end of the file is covered too.
    constexpr std::int64_t kRows = 3500;
    const std::string text = GeneratedCsv(kRows);
    // A row takes about 65 bytes, so 3500 of them come to some 227000, more than the 196608 of
    // three buffers. A smaller file could be read in so few steps that the checks on the progress
    // would show little.
    ASSERT_GT(text.size(), 3u * 65536);
    { std::ofstream(PathOf("big.csv"), std::ios::binary) << text; }
    auto log = OpenLog();
    ASSERT_TRUE(log);
    std::vector<std::int64_t> done;
    std::vector<std::int64_t> addedSoFar;
    std::vector<std::int64_t> seenElsewhere;
    ImportControl control;
    control.pieceRows = 1000;
    control.progress = [&](std::int64_t bytes, std::int64_t total, const ImportCount& added) {
        // The total is twice the size of the file, since it is read once to check it and once more
        // to add its rows. The bytes go on counting from the first reading into the second.
        EXPECT_EQ(total, 2 * static_cast<std::int64_t>(text.size()));
        done.push_back(bytes);
        // Many calls come with the same number added, so a count is noted when it changes. The
        // first call notes the 0 of the checking.
        if (addedSoFar.empty() || addedSoFar.back() != added.added) {
            addedSoFar.push_back(added.added);
            seenElsewhere.push_back(CountIn(log->Path()));
        }
        return true;
    };
    const auto imported = ImportTrialsCsv(*log, PathOf("big.csv"), control);
    ASSERT_TRUE(imported) << imported.error().cause;
    EXPECT_EQ(imported.value().added, kRows);
    EXPECT_FALSE(imported.value().cancelled);
    EXPECT_EQ(addedSoFar, (std::vector<std::int64_t>{0, 1000, 2000, 3000, 3500}));
    // At the moment each number was reported, the other connection counted the same. Had a piece
    // been reported before it was committed, its count would have been one piece behind.
    EXPECT_EQ(seenElsewhere, addedSoFar);
    EXPECT_EQ(log->Count(Filter{}).value(), kRows);
    // Read twice, each time a buffer at a time.
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), 2 * static_cast<std::int64_t>(text.size()));
    for (std::size_t i = 1; i < done.size(); ++i) {
        // No two calls lie further apart than one buffer, so a caller can show progress, or stop,
        // at least that often.
        EXPECT_LE(done[i] - done[i - 1], 65536);
    }
}

// Cancelled, an import keeps the pieces it added, each whole; importing the file again adds the
// rest and nothing twice. A file that turns out malformed while it is being added (changed since
// it was checked) keeps its pieces too, and says so.
TEST_F(ProgressTest, ACancelledImportKeepsWholePiecesAndTheRestFollowsLater) {
    constexpr std::int64_t kRows = 2500;
    { std::ofstream(PathOf("big.csv"), std::ios::binary) << GeneratedCsv(kRows); }
    auto log = OpenLog();
    ASSERT_TRUE(log);
    ImportControl control;
    control.pieceRows = 1000;
    // Returning false asks the import to stop. The condition first fails when two pieces of 1000
    // are in, which leaves the last 500 rows of the file unread into the log.
    control.progress = [](std::int64_t, std::int64_t, const ImportCount& added) {
        return added.added < 2000;
    };
    const auto cancelled = ImportTrialsCsv(*log, PathOf("big.csv"), control);
    // A cancelled import is a success with its flag set, not an error, and its count tells how
    // much was added.
    ASSERT_TRUE(cancelled) << cancelled.error().cause;
    EXPECT_TRUE(cancelled.value().cancelled);
    EXPECT_EQ(cancelled.value().added, 2000);
    EXPECT_EQ(log->Count(Filter{}).value(), 2000);

    const auto rest = ImportTrialsCsv(*log, PathOf("big.csv"));
    ASSERT_TRUE(rest);
    // The second import starts at the top of the file and passes over the 2000 rows it finds in
    // the log, so no position has to be remembered between the two.
    EXPECT_EQ(rest.value().added, kRows - 2000);
    EXPECT_EQ(rest.value().alreadyPresent, 2000);

    // Cancelled while the file is checked: nothing added.
    auto other = OpenLog("other.sqlite");
    ASSERT_TRUE(other);
    // The very first call says stop, and at that time the file is still being checked. The size of
    // a piece stays 1000, as the same control is used again.
    control.progress = [](std::int64_t, std::int64_t, const ImportCount&) { return false; };
    const auto early = ImportTrialsCsv(*other, PathOf("big.csv"), control);
    ASSERT_TRUE(early);
    EXPECT_TRUE(early.value().cancelled);
    EXPECT_EQ(other->Count(Filter{}).value(), 0);

    // The file is spoilt after it was checked, once its first piece is in, at its last line.
    auto third = OpenLog("third.sqlite");
    ASSERT_TRUE(third);
    const std::string text = GeneratedCsv(kRows);
    control.progress = [&](std::int64_t, std::int64_t, const ImportCount& added) {
        // Calls with 1000 added may come more than once; writing the same bytes again changes
        // nothing. The last line lies about 162000 bytes into the file, well beyond what has been
        // read when the first thousand rows are in.
        if (added.added == 1000) {
            std::fstream spoil(PathOf("big.csv"), std::ios::binary | std::ios::in | std::ios::out);
            // Two bytes are replaced, so the file keeps its length. The end ",0,4,,,,\r\n" is ten
            // bytes long and becomes "x,,4,,,,\r\n", which leaves the late field of the last row
            // as "0x". The stream closes at the end of this block, before the import reads on.
            spoil.seekp(static_cast<std::streamoff>(text.size()) - 10);
            spoil << "x,";
        }
        return true;
    };
    const auto spoilt = ImportTrialsCsv(*third, PathOf("big.csv"), control);
    ASSERT_FALSE(spoilt);
    EXPECT_NE(spoilt.error().cause.find("line 2501: "), std::string::npos) << spoilt.error().cause;
    // The last line's piece is not added; the two before it are.
    EXPECT_NE(spoilt.error().cause.find("; the 2000 answers added before it stay in the log"),
              std::string::npos)
        << spoilt.error().cause;
    EXPECT_EQ(third->Count(Filter{}).value(), 2000);
}

// A folder is named as one; a stream that cannot be read twice (a pipe) is imported whole.
TEST_F(ProgressTest, AFolderIsRefusedAsOneAndAPipeIsImported) {
    auto log = OpenLog();
    ASSERT_TRUE(log);
    // The fixture's own folder serves as the path, as it is sure to exist.
    const auto folder = ImportTrialsCsv(*log, m_folder);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().cause, "Is a directory");

    constexpr std::int64_t kRows = 2000;
    // About 130000 bytes, more than a Linux pipe holds by default. Writing it all before reading
    // would block, hence the thread.
    const std::string text = GeneratedCsv(kRows);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < text.size()) {
            // A write to a pipe may take just part of what it is given, so the loop goes on from
            // the byte it reached.
            const ssize_t written = write(ends[1], text.data() + at, text.size() - at);
            if (written <= 0) {
                break;
            }
            at += static_cast<std::size_t>(written);
        }
        // The reader sees the end of the data when the writing end is closed. Left open, it would
        // keep the import waiting for more.
        close(ends[1]);
    });
    std::FILE* in = fdopen(ends[0], "rb");
    const auto imported = ImportTrialsCsv(*log, in, "standard input");
    // The thread is joined before the assertion, because leaving the test with a thread still
    // joinable would end the program. The reading end is closed after that, so the writer does not
    // meet a pipe without a reader.
    writer.join();
    std::fclose(in);
    ASSERT_TRUE(imported) << imported.error().cause;
    EXPECT_EQ(imported.value().added, kRows);
}

// A trainer answering while a large file is imported keeps every answer: its writer waits for
// the import's piece rather than give up, and the import leaves it room between pieces.
TEST_F(ProgressTest, AnswersLoggedBesideALargeImportAreAllKept) {
    constexpr std::int64_t kImported = 400000;
    constexpr int kAnswers = 40;
    { std::ofstream(PathOf("big.csv"), std::ios::binary) << GeneratedCsv(kImported); }
    {
        auto importer = OpenLog();
        ASSERT_TRUE(importer);
        // Set by the importing thread and read by the loop that logs answers, hence atomic.
        std::atomic<bool> importing{true};
        std::thread import([&] {
            const auto imported = ImportTrialsCsv(*importer, PathOf("big.csv"));
            EXPECT_TRUE(imported) << imported.error().cause;
            importing = false;
        });
        // Counts the answers the writer reports as not stored. It is atomic and declared outside
        // the writer's block, so it outlives the writer whose callback adds to it.
        std::atomic<int> failures{0};
        {
            // The writer opens the log by its path, beside the importer's connection to the same
            // file, so the two compete for the database's write lock.
            TrialWriter writer(
                PathOf("progress.sqlite"),
                [&](TrialWriter::Ticket, const Status& status) { failures += status ? 0 : 1; });
            // Answers go on for as long as the import runs, at least kAnswers of them.
            for (int answer = 0; answer < kAnswers || importing; ++answer) {
                // The set "harp" tells these answers from the imported ones, which are all of
                // "piano", and the time moves on a millisecond with each so that none repeats
                // another.
                Trial trial = AnswerInSet("harp", kNowMs + answer);
                trial.session = 7;
                const TrialWriter::Ticket ticket = writer.Append(trial);
                // Waiting for each ticket sends the answers one after another, as a person would
                // give them, instead of queueing them all at once. The five minutes are a limit
                // against hanging.
                writer.WaitFor(ticket, std::chrono::steady_clock::now() + std::chrono::minutes(5));
            }
        }
        import.join();
        EXPECT_EQ(failures, 0);
    }
    auto log = OpenLog();
    ASSERT_TRUE(log);
    Filter harp;
    harp.set = "harp";
    const std::int64_t answered = log->Count(harp).value();
    EXPECT_GE(answered, kAnswers);
    // The imported rows must be complete as well: the total is the 400000 from the file and the
    // answers beside them, with nothing lost on either side.
    EXPECT_EQ(log->Count(Filter{}).value(), kImported + answered);
}

// What a child with a mount table of its own did, line by line; "skip" when this machine lets
// no process mount a tmpfs.
std::vector<std::string> LinesOf(const std::string& path) {
    // A file that cannot be opened gives an empty list, which then fails the comparison with the
    // lines expected.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Exporting only reads: a log on a disk mounted read-only is exported whole. As root every file
// mode can be written, so the test makes the disk itself read-only.
TEST_F(ProgressTest, ALogOnAReadOnlyDiskIsExported) {
    const std::string folder = PathOf("disk");
    const std::string path = folder + "/progress.sqlite";
    // The report and the exported file lie outside the folder that becomes the disk, since the
    // child still has to write them once that is read-only and the parent has to read them.
    const std::string report = PathOf("report");
    std::filesystem::create_directory(folder);
    const pid_t child = ForkWithTmpfsAt(folder, "4m");
    if (child == 0) {
        {
            // The log is made while the disk can still be written and closed at the end of this
            // block. The remount below would be refused as busy if a file were still open for
            // writing.
            auto log = TrialLog::Open(path);
            if (!log || !log.value()->Import(FixtureTrials())) {
                // The child reports by its exit code: 4 for a log that could not be made, 5 for a
                // failed remount, 0 when the report is written. The parent takes 3 as the sign to
                // skip.
                _exit(4);
            }
        }
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=4m") != 0) {
            _exit(5);
        }
        std::ofstream out(report);
        // Opening the log for writing has to fail here. That proves the disk is really read-only,
        // so the export after it cannot have succeeded by writing.
        const auto writable = TrialLog::Open(path);
        out << (writable ? std::string("opened") : writable.error().cause) << "\n";
        const auto readable = TrialLog::Open(path, {.readOnly = true});
        if (!readable) {
            out << readable.error().cause << "\n";
        } else {
            const Status exported =
                ExportTrialsCsvFile(readable.value().get(), Filter{}, PathOf("out.csv"));
            out << (exported ? std::string("exported") : exported.error().cause) << "\n";
        }
        out.close(); // _exit runs no destructor
        // Ends the child on the spot, so that it does not go on with the rest of the test program
        // or run the fixture's cleanup on the parent's files.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "this machine lets no process mount a tmpfs";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(LinesOf(report),
              (std::vector<std::string>{"attempt to write a readonly database", "exported"}));
    // The parent checks the child's file by importing it into a new log: as many rows as the
    // fixture has means that the export was whole.
    auto copy = OpenLog("copy.sqlite");
    ASSERT_TRUE(copy);
    const auto imported = ImportTrialsCsv(*copy, PathOf("out.csv"));
    ASSERT_TRUE(imported) << imported.error().cause;
    EXPECT_EQ(imported.value().added, static_cast<std::int64_t>(FixtureTrials().size()));
}

// A log whose pages break part of the way through its rows.
void BreakAPageOfRows(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    // SQLite's dbstat table lists the pages of each table. The leaf pages are those that hold the
    // rows, so damage there leaves the schema and the upper levels of the tree readable.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno FROM dbstat WHERE name = 'trials' AND "
                                 "pagetype = 'leaf' ORDER BY pageno",
                                 -1, &select, nullptr),
              SQLITE_OK);
    std::vector<std::int64_t> pages;
    while (sqlite3_step(select) == SQLITE_ROW) {
        pages.push_back(sqlite3_column_int64(select, 0));
    }
    sqlite3_finalize(select);
    // Brings everything in the write-ahead log into the main file and empties that log. Otherwise
    // newer copies of a page could be read from there, and the damage in the main file would go
    // unseen.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const int pageSize = [&] {
        sqlite3_stmt* size = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &size, nullptr);
        sqlite3_step(size);
        const int bytes = sqlite3_column_int(size, 0);
        sqlite3_finalize(size);
        return bytes;
    }();
    // The connection is closed before the file is written behind SQLite's back, so no cached page
    // can hide or undo the damage.
    sqlite3_close(db);
    // With more than four leaves the middle one has rows on both sides, so a reader gets some rows
    // before it fails. A failed ASSERT here leaves this helper and not the test that called it.
    ASSERT_GT(pages.size(), 4u);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // Pages are numbered from 1, so page n starts at (n - 1) times the page size: with pages of
    // 4096 bytes, page 3 starts at 8192.
    file.seekp((pages[pages.size() / 2] - 1) * pageSize);
    file << std::string(static_cast<std::size_t>(pageSize), '\xAA');
}

// An export that fails part of the way leaves no partial file, and a file already at its place
// stays as it was; to a stream, its error says how many rows went out before it.
TEST_F(ProgressTest, AFailedExportLeavesNoPartialFile) {
    {
        auto log = OpenLog();
        ASSERT_TRUE(log);
        std::vector<Trial> rows;
        for (int row = 0; row < 2000; ++row) {
            rows.push_back(AnswerInSet("piano", kNowMs + row * 1000));
        }
        ASSERT_TRUE(log->Import(rows));
    }
    // The log above was closed with its block, so the damage is done to a file no connection
    // holds. Opening it again just below still succeeds, as the broken page is met only when the
    // rows are read.
    BreakAPageOfRows(PathOf("progress.sqlite"));
    auto log = OpenLog();
    ASSERT_TRUE(log);
    { std::ofstream(PathOf("out.csv"), std::ios::binary) << "an earlier export\r\n"; }

    const Status toFile = ExportTrialsCsvFile(log.get(), Filter{}, PathOf("out.csv"));
    ASSERT_FALSE(toFile);
    EXPECT_EQ(toFile.error().cause, "database disk image is malformed");
    std::ifstream kept(PathOf("out.csv"), std::ios::binary);
    // The earlier file is compared byte for byte, so neither a truncated nor a partly replaced one
    // would pass.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier export\r\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    // A leftover temporary file would show up in this list. The -shm and -wal files are SQLite's
    // own and are there because the log is still open.
    EXPECT_EQ(files, (std::vector<std::string>{"out.csv", "progress.sqlite", "progress.sqlite-shm",
                                               "progress.sqlite-wal"}));

    // Exported() cannot be used here, as it expects the export to succeed. The stream is handled
    // in the same way, closed before its buffer is read.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    const Status toStream = ExportTrialsCsv(*log, Filter{}, memory, "standard output");
    std::fclose(memory);
    const std::string text(buffer, size);
    std::free(buffer);
    ASSERT_FALSE(toStream);
    // One line feed ends the header and one ends each row, the set name "piano" having none of its
    // own, so the count less one is the number of rows that went out.
    const auto rows = std::count(text.begin(), text.end(), '\n') - 1;
    EXPECT_GT(rows, 0);
    // The number in the message must be the number of rows really found in the text, so that a
    // reader of the stream knows how far it can be used.
    EXPECT_EQ(toStream.error().cause, "database disk image is malformed (" + std::to_string(rows) +
                                          " rows written before it)");
}

} // namespace
