// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/play/play_command_line.h"

#include "tools/cli/tool_cli.h"

#include <getopt.h>

namespace {

// Turns audelo-play's arguments into the list of files, or into an exit status when help, the
// version or an error ends the run. Options are handled as they are met, before the files are
// looked at.
constexpr char kProgram[] = "audelo-play";

constexpr char kHelp[] =
    "Usage: audelo-play [OPTION]... FILE...\n"
    "Play each WAV or FLAC FILE through the default sound output, one after the other, each to\n"
    "its end. A FILE whose name ends in .flac is read as FLAC, any other as WAV.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when every file was played, 1 when one could not be, 2 for a usage error.\n";

enum : int { kHelpOption = tool_cli::kFirstLongOption, kVersionOption };

// The empty last entry is how getopt_long finds the end of the table.
const option kOptions[] = {
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {},
};

} // namespace

std::variant<PlayCommand, int> ParsePlayCommandLine(int argc, char* argv[]) {
    // Zero makes GNU getopt start a fresh scan; opterr at 0 silences its own messages, leaving
    // them to RejectedOption.
    optind = 0;
    opterr = 0;
    for (int result; (result = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (result) {
        case kHelpOption:
            return tool_cli::ShowHelp(kHelp);
        case kVersionOption:
            return tool_cli::ShowVersion(kProgram);
        default:
            return tool_cli::RejectedOption(kProgram, result, argv);
        }
    }
    if (optind == argc) {
        return tool_cli::UsageError(kProgram, "no FILE to play");
    }
    // What getopt_long left from optind on are the files, in order.
    return PlayCommand{{argv + optind, argv + argc}};
}
