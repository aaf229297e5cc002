// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/result.h"
#include "core/progress/trial.h"
#include "core/progress/trial_log.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The log's rows as CSV (RFC 4180, UTF-8, CRLF line ends, a header line):
// time,session,set,mode,target,answer,attempt,correct,reaction_ms,late,answer_window_ms,
// octave,timbre,cents,preset,level_db
// with the time in ISO 8601 UTC to the millisecond ("2026-12-16T13:28:18.123Z"), and correct and
// late as 0 or 1. A late miss has an empty answer, late 1 and correct 0. answer_window_ms is the
// answer window the question was timed by, 0 for none. octave is the octave heard (or sung),
// timbre the set's instrument family (empty for none), cents a sung answer's error (empty for
// any other answer), preset the id of the "Test yourself" preset a test's row was answered in
// (empty on other rows, and on a test's row from before presets, which was the short test) and
// level_db the level its target played at (empty when the test kept one). Files of the earlier
// forms, without the last two columns, without those and the three before them, without them and
// the answer window, or without those and the late column, are read too: their rows name no
// preset or level, were heard in the catalogue's octave with no timbre named, have no window,
// and without the late column are all answered in time.
// A set name, timbre or preset that a spreadsheet would take for a formula (one that begins with =
// + - @, a tab or a carriage return) is written with an apostrophe before it, as is one that begins
// with an apostrophe; reading takes that one apostrophe off again, so the name comes back as it
// was.
namespace progress {

inline constexpr char kCsvHeader[] = "time,session,set,mode,target,answer,attempt,correct,"
                                     "reaction_ms,late,answer_window_ms,octave,timbre,cents,preset,"
                                     "level_db";

std::string FormatUtcTime(std::int64_t timeMs);
std::optional<std::int64_t> ParseUtcTime(std::string_view text);

// One record with its line end.
std::string CsvRecord(const Trial& trial);

// Where a file breaks the format: the line (from 1) and what is wrong there.
struct CsvProblem {
    int line = 0;
    std::string reason;
};

// Every row of the text, or the first problem: a file is taken whole or not at all.
std::variant<std::vector<Trial>, CsvProblem> ParseTrialsCsv(std::string_view text);

// Writes the filtered rows to out; name is the file named in an error, whose cause also says how
// many rows were written before it.
Status ExportTrialsCsv(TrialLog& log, const Filter& filter, std::FILE* out,
                       const std::string& name);
// Writes the header alone: the export of a log that does not exist yet.
Status ExportNoTrialsCsv(std::FILE* out, const std::string& name);
// Writes the filtered rows of the log (the header alone without one) to a new file beside path,
// which takes path's place once it is whole and on the disk: a failed export leaves no partial
// file, and a file that was at path stays as it was. A link's file is replaced, not the link; a
// device or a pipe at path (/dev/stdout) is written as it is.
Status ExportTrialsCsvFile(TrialLog* log, const Filter& filter, const std::string& path);

// Rows are added in transactions of this many, with a pause between them, so that a trainer
// answering meanwhile writes its rows in between rather than wait for the whole file.
inline constexpr std::int64_t kImportPieceRows = 5000;

struct ImportControl {
    std::int64_t pieceRows = kImportPieceRows;
    // Told how far the import has come, in bytes of twice the file's size (it is read once to
    // check it, then again to add its rows), and the rows added so far, on the importing thread.
    // Returning false cancels: the pieces already added stay, each whole, and the count says
    // how many rows they held.
    std::function<bool(std::int64_t done, std::int64_t total, const ImportCount& added)> progress;
};

// Reads a CSV file and adds its rows to the log. The file is read a piece at a time, so memory
// stays bounded whatever its size. It is checked whole before any row is added: a malformed file
// adds nothing and its error names the line and the reason. A failure while adding (a full disk)
// keeps the pieces added before it, which its error says.
Result<ImportCount> ImportTrialsCsv(TrialLog& log, const std::string& path,
                                    const ImportControl& control = {});
// The same from an open stream (standard input); name is the file named in an error. A stream
// that cannot be read twice is first copied to a temporary file.
Result<ImportCount> ImportTrialsCsv(TrialLog& log, std::FILE* in, const std::string& name,
                                    const ImportControl& control = {});

} // namespace progress
