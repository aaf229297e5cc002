// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/result.h"
#include "core/progress/trial.h"
#include "core/progress/trial_log.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The log's rows as CSV (RFC 4180, UTF-8, CRLF line ends, a header line):
// time,session,set,mode,target,answer,attempt,correct,reaction_ms,late,answer_window_ms
// with the time in ISO 8601 UTC to the millisecond ("2026-12-16T13:28:18.123Z"), and correct and
// late as 0 or 1. A late miss has an empty answer, late 1 and correct 0. answer_window_ms is the
// answer window the question was timed by, 0 for none. Files of the earlier forms, without the
// answer window or without it and the late column, are read too: their rows have no window, and
// without the late column are all answered in time.
namespace progress {

inline constexpr char kCsvHeader[] = "time,session,set,mode,target,answer,attempt,correct,"
                                     "reaction_ms,late,answer_window_ms";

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

// Writes the filtered rows to out; name is the file named in an error.
Status ExportTrialsCsv(TrialLog& log, const Filter& filter, std::FILE* out,
                       const std::string& name);
// Writes the header alone: the export of a log that does not exist yet.
Status ExportNoTrialsCsv(std::FILE* out, const std::string& name);
// Reads a CSV file and adds its rows to the log; a malformed file adds nothing and its error
// names the line and the reason.
Result<ImportCount> ImportTrialsCsv(TrialLog& log, const std::string& path);

} // namespace progress
