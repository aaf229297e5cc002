// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/make_sounds_command_line.h"

#include "tools/cli/tool_cli.h"
#include "tools/make_sounds/soundfont_search.h"

#include <getopt.h>

#include <string>
#include <string_view>

namespace {

// Turns the arguments into either a filled command or an exit status. Options are read one by one
// over the defaults, and a bad value or a request for help or the version ends the parse at once.
// The timbre list and the check for a single OUTDIR wait until the options are consumed. Text and
// status codes go through tool_cli, so a caller that gets an int has nothing left to print.
constexpr char kProgram[] = "audelo-make-sounds";

// The SoundFont paths come from the same list that main searches, so the help can't drift from the
// search.
std::string HelpText() {
    std::string searched;
    for (const std::filesystem::path& path : soundfont_search::DebianSoundFonts()) {
        searched += "                        " + path.string() + "\n";
    }
    return "Usage: audelo-make-sounds [OPTION]... OUTDIR\n"
           "Write the recording set the trainer plays into OUTDIR (created if missing): the 72\n"
           "catalogue tones do1 .. si6 from Do at 261.63 Hz and the 13 interval tones, and the\n"
           "72 tones of each further octave from 2 to 6 that the timbre plays in tune in the\n"
           "subfolders octave2 .. octave6, as 16-bit mono files at 44100 Hz; and family.txt,\n"
           "naming the instrument family. In an OUTDIR that holds a set already, the files of an\n"
           "octave the timbre does not play are removed (and its subfolder, once empty).\n"
           "\n"
           "      --timbre NAME   the sound of the tones (default: " +
           std::string(timbres::kDefaultTimbre) +
           ")\n"
           "      --list-timbres  list the timbres, one a line, and exit\n"
           "      --format FORM   wav or flac (default: wav)\n"
           "      --soundfont FILE  the General MIDI SoundFont of the sampled timbres (default:\n"
           "                        the first of these that exists)\n" +
           searched +
           "      --help          display this help and exit\n"
           "      --version       output version information and exit\n"
           "\n"
           "Exit status: 0 when the set was written, 1 when it could not be, 2 for a usage "
           "error.\n";
}

// One name a line, the default first.
std::string TimbreList() {
    std::string list;
    for (const timbres::Timbre& timbre : timbres::All()) {
        list += std::string(timbre.name) + "\n";
    }
    return list;
}

// Counting from 256 keeps these values apart from characters such as ':' and '?', which
// getopt_long returns for errors, and lets RejectedOption tell a long option from a short one.
enum : int {
    kTimbreOption = tool_cli::kFirstLongOption,
    kListTimbresOption,
    kSoundFontOption,
    kFormatOption,
    kHelpOption,
    kVersionOption,
};

// The empty last entry ends the table for getopt_long; new options go before it.
const option kOptions[] = {
    {"timbre", required_argument, nullptr, kTimbreOption},
    {"list-timbres", no_argument, nullptr, kListTimbresOption},
    {"soundfont", required_argument, nullptr, kSoundFontOption},
    {"format", required_argument, nullptr, kFormatOption},
    {"help", no_argument, nullptr, kHelpOption},
    {"version", no_argument, nullptr, kVersionOption},
    {},
};

} // namespace

std::variant<MakeSoundsCommand, int> ParseMakeSoundsCommandLine(int argc, char* argv[]) {
    MakeSoundsCommand command{
        {}, timbres::Find(timbres::kDefaultTimbre), std::nullopt, sound_set::FileFormat::Wav};
    // Only noted here, so that a wrong option after --list-timbres is still reported.
    bool list = false;
    // Zero makes GNU getopt start afresh, so the function can be called more than once in a
    // process.
    optind = 0;
    opterr = 0;
    // The string holds no short options; its leading ':' makes a missing argument return ':'
    // instead of '?'. GNU getopt moves operands behind the options, so OUTDIR may also stand
    // before them.
    for (int result; (result = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (result) {
        case kTimbreOption:
            // A repeated option replaces the earlier value, but each name must be known, even one
            // replaced later.
            command.timbre = timbres::Find(optarg);
            if (command.timbre == nullptr) {
                return tool_cli::UsageError(kProgram, std::string("unknown timbre '") + optarg +
                                                          "' (see --list-timbres)");
            }
            break;
        case kListTimbresOption:
            list = true;
            break;
        case kSoundFontOption:
            // Reached by "--soundfont=" or an empty quoted argument, which getopt_long accepts as
            // a value.
            if (*optarg == '\0') {
                return tool_cli::UsageError(kProgram, "--soundfont needs a file name");
            }
            // Kept whatever the timbre; main reads it only for a timbre whose source is a
            // SoundFont, and searches its own list when this is unset.
            command.soundFont = optarg;
            break;
        case kFormatOption:
            if (std::string_view(optarg) == "wav") {
                command.format = sound_set::FileFormat::Wav;
            } else if (std::string_view(optarg) == "flac") {
                command.format = sound_set::FileFormat::Flac;
            } else {
                return tool_cli::UsageError(kProgram, std::string("unknown format '") + optarg +
                                                          "' (wav or flac)");
            }
            break;
        // Answered on the spot: errors further along the line go unreported, while one before it
        // has already ended the parse.
        case kHelpOption:
            return tool_cli::ShowHelp(HelpText());
        case kVersionOption:
            return tool_cli::ShowVersion(kProgram);
        default:
            return tool_cli::RejectedOption(kProgram, result, argv);
        }
    }
    if (list) {
        return optind == argc ? tool_cli::ShowHelp(TimbreList())
                              : tool_cli::UsageError(kProgram, "--list-timbres takes no OUTDIR");
    }
    // After the loop optind is the index of the first operand. For "audelo-make-sounds --format
    // flac out" argc is 4 and optind 3, which leaves exactly one.
    if (argc - optind != 1) {
        return tool_cli::UsageError(kProgram, optind == argc ? "no OUTDIR to write into"
                                                             : "more than one OUTDIR");
    }
    command.folder = argv[optind];
    return command;
}
