// SPDX-License-Identifier: GPL-3.0-or-later
#include "make_sounds_command_line.h"

#include "tool_cli.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr char kProgram[] = "audelo-make-sounds";

std::string HelpText() {
    return "Usage: audelo-make-sounds [OPTION]... OUTDIR\n"
           "Write the recording set the trainer plays into OUTDIR (created if missing): the 72\n"
           "catalogue tones do1.wav .. si6.wav and the 13 interval tones, as 16-bit mono WAV\n"
           "files at 44100 Hz.\n"
           "\n"
           "      --timbre NAME   the sound of the tones (default: " +
           std::string(kDefaultTimbre) +
           ")\n"
           "      --list-timbres  list the timbres and exit\n"
           "      --help          display this help and exit\n"
           "      --version       output version information and exit\n"
           "\n"
           "Exit status: 0 when the set was written, 1 when it could not be, 2 for a usage "
           "error.\n";
}

std::string TimbreList() {
    std::string list;
    for (const TimbreChoice& choice : kTimbreChoices) {
        std::string name(choice.name);
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        list += name + std::string(choice.description) +
                (choice.name == kDefaultTimbre ? " (default)\n" : "\n");
    }
    return list;
}

const TimbreChoice* FindTimbre(std::string_view name) {
    const auto found = std::find_if(std::begin(kTimbreChoices), std::end(kTimbreChoices),
                                    [name](const TimbreChoice& c) { return c.name == name; });
    return found == std::end(kTimbreChoices) ? nullptr : &*found;
}

enum : int {
    kTimbreOption = tool_cli::kFirstLongOption,
    kListTimbresOption,
    kHelpOption,
    kVersionOption,
};

const option kOptions[] = {
    {"timbre", required_argument, nullptr, kTimbreOption},
    {"list-timbres", no_argument, nullptr, kListTimbresOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {},
};

} // namespace

std::variant<MakeSoundsCommand, int> ParseMakeSoundsCommandLine(int argc, char* argv[]) {
    MakeSoundsCommand command{{}, FindTimbre(kDefaultTimbre)};
    optind = 0;
    opterr = 0;
    for (int result; (result = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (result) {
        case kTimbreOption:
            command.timbre = FindTimbre(optarg);
            if (command.timbre == nullptr) {
                return tool_cli::UsageError(kProgram, std::string("unknown timbre '") + optarg +
                                                          "' (see --list-timbres)");
            }
            break;
        case kListTimbresOption:
            return tool_cli::ShowHelp(TimbreList());
        case kHelpOption:
            return tool_cli::ShowHelp(HelpText());
        case kVersionOption:
            return tool_cli::ShowVersion(kProgram);
        default:
            return tool_cli::RejectedOption(kProgram, result, argv);
        }
    }
    if (argc - optind != 1) {
        return tool_cli::UsageError(kProgram, optind == argc ? "no OUTDIR to write into"
                                                             : "more than one OUTDIR");
    }
    command.folder = argv[optind];
    return command;
}
