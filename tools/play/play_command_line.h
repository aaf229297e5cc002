// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

// What audelo-play's command line asks for: the files to play in turn.
struct PlayCommand {
    std::vector<std::string> files;
};

// The command, or the exit status to end with at once after answering --help or --version or
// reporting a usage error.
std::variant<PlayCommand, int> ParsePlayCommandLine(int argc, char* argv[]);
