// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// What audelo-record's command line asks for: the file, how long, and the format.
struct RecordCommand {
    std::string path;
    double seconds = 0;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint16_t channels = 1;
};

// The command, or the exit status to end with at once after answering --help or --version or
// reporting a usage error.
std::variant<RecordCommand, int> ParseRecordCommandLine(int argc, char* argv[]);
