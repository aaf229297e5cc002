// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/tool_cli.h"

#include <getopt.h>

#include <cstdio>
#include <string>

namespace tool_cli {

namespace {

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

int ShowHelp(std::string_view text) {
    Write(stdout, text);
    return kDone;
}

int ShowVersion(std::string_view program) {
    Write(stdout, std::string(program) + " " AUDELO_VERSION "\n");
    return kDone;
}

int UsageError(std::string_view program, std::string_view message) {
    const std::string name(program);
    Write(stderr, name + ": " + std::string(message) + "\nTry '" + name +
                      " --help' for more information.\n");
    return kUsage;
}

int RejectedOption(std::string_view program, int result, char* const argv[]) {
    // A short option is named by optopt. A long one is the argument getopt_long just passed,
    // which may carry "=value"; optopt then holds its value in the option table (kept above the
    // characters) or 0 when the option is unknown.
    std::string option;
    if (optopt > 0 && optopt < kFirstLongOption) {
        option = std::string("-") + static_cast<char>(optopt);
    } else {
        option = argv[optind - 1];
        option = option.substr(0, option.find('='));
    }
    return UsageError(program, result == ':' ? "option '" + option + "' needs a value"
                                             : "unknown option '" + option + "'");
}

} // namespace tool_cli
