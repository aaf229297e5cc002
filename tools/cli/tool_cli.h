// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The command-line conventions every tool keeps: --help and --version answer on standard output
// with status 0, a usage error goes to standard error with status 2, and a failure ends with
// status 1 after a message that names its cause.
namespace tool_cli {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Prints the help text to standard output; kDone.
int ShowHelp(std::string_view text);

// Prints "PROGRAM VERSION" to standard output; kDone.
int ShowVersion(std::string_view program);

// Prints "PROGRAM: MESSAGE" and a pointer to --help to standard error; kUsage.
int UsageError(std::string_view program, std::string_view message);

// Values of long options in getopt_long's table start here, above every character, so that a
// rejected long option is never mistaken for a short one.
inline constexpr int kFirstLongOption = 256;

// The usage error for what getopt_long (run with opterr = 0 and an option string starting with
// ':') has just rejected: `result` is what it returned, ':' for a missing argument, '?' for an
// option it does not know.
int RejectedOption(std::string_view program, int result, char* const argv[]);

} // namespace tool_cli
