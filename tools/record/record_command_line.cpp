// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/record/record_command_line.h"

#include "tools/cli/tool_cli.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Turns audelo-record's arguments into a RecordCommand, or into an exit status when help, the
// version or an error ends the run. ParseRecordCommandLine takes one option at a time and
// ParseNumber reads its value straight into the command, whose defaults stand for options not
// given. The required --seconds and the single FILE are checked after the loop, so --help or an
// invalid value is answered before a missing one.
constexpr char kProgram[] = "audelo-record";

constexpr char kHelp[] =
    "Usage: audelo-record --seconds N [OPTION]... FILE\n"
    "Record from the default sound input into the WAV file FILE for N seconds.\n"
    "Ctrl+C stops early and still leaves a valid file; a second Ctrl+C ends at once.\n"
    "A pipe or FIFO gets a streamed WAV file, read to its end.\n"
    "\n"
    "      --seconds N   record for N seconds, a decimal number (required)\n"
    "      --rate R      R samples per second (default 44100)\n"
    "      --bits B      B bits per sample (default 16)\n"
    "      --channels C  C channels (default 1)\n"
    "      --help        display this help and exit\n"
    "      --version     output version information and exit\n"
    "\n"
    "Exit status: 0 when the recording was made, 1 when it could not be or input was lost,\n"
    "2 for a usage error.\n";

// These are the codes getopt_long returns, each one higher than the last, so the switch can tell
// them apart.
enum : int {
    kSecondsOption = tool_cli::kFirstLongOption,
    kRateOption,
    kBitsOption,
    kChannelsOption,
    kHelpOption,
    kVersionOption,
};

const option kOptions[] = {
    {"seconds", required_argument, nullptr, kSecondsOption},
    {"rate", required_argument, nullptr, kRateOption},
    {"bits", required_argument, nullptr, kBitsOption},
    {"channels", required_argument, nullptr, kChannelsOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {},
};

// The whole text as a number, nothing before or after it.
template <typename Number> bool ParseNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    // from_chars skips no leading spaces and checks the range of Number: "44100x" stops before the
    // end, and 65536 does not fit the 16 bits of a channel count. Both are refused.
    const auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end;
}

} // namespace

std::variant<RecordCommand, int> ParseRecordCommandLine(int argc, char* argv[]) {
    RecordCommand command;
    // Zero is both the default and an accepted length, so command.seconds alone cannot show
    // whether the option was given.
    bool secondsGiven = false;
    optind = 0;
    opterr = 0;
    // Receives the matched entry of kOptions, so the message for an invalid value gives the
    // option's full name even if it was typed abbreviated.
    int index = 0;
    for (int result; (result = getopt_long(argc, argv, ":", kOptions, &index)) != -1;) {
        bool valid = true;
        switch (result) {
        case kSecondsOption:
            // For a double, from_chars also reads "inf" and "nan"; isfinite turns them away.
            valid = ParseNumber(optarg, command.seconds) && std::isfinite(command.seconds) &&
                    command.seconds >= 0;
            secondsGiven = true;
            break;
        case kRateOption:
            valid = ParseNumber(optarg, command.rate) && command.rate > 0;
            break;
        case kBitsOption:
            valid = ParseNumber(optarg, command.bits) && command.bits > 0;
            break;
        case kChannelsOption:
            valid = ParseNumber(optarg, command.channels) && command.channels > 0;
            break;
        case kHelpOption:
            return tool_cli::ShowHelp(kHelp);
        case kVersionOption:
            return tool_cli::ShowVersion(kProgram);
        default:
            return tool_cli::RejectedOption(kProgram, result, argv);
        }
        if (!valid) {
            return tool_cli::UsageError(kProgram, std::string("invalid value '") + optarg +
                                                      "' for --" + kOptions[index].name);
        }
    }
    if (!secondsGiven) {
        return tool_cli::UsageError(kProgram, "--seconds N is required");
    }
    // Only operands remain from optind on. "audelo-record --seconds 3 a.wav" has argc 4 and optind
    // 3, which leaves the one FILE.
    if (argc - optind != 1) {
        return tool_cli::UsageError(kProgram, optind == argc ? "no FILE to record into"
                                                             : "more than one FILE");
    }
    command.path = argv[optind];
    return command;
}
