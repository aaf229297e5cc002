// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/make_sounds/sound_set.h"
#include "tools/make_sounds/timbres.h"

#include <filesystem>
#include <optional>
#include <variant>

// What audelo-make-sounds' command line asks for: the folder, the timbre and the file form of the
// set, and the SoundFont when one is named.
struct MakeSoundsCommand {
    std::filesystem::path folder;
    const timbres::Timbre* timbre = nullptr;
    std::optional<std::filesystem::path> soundFont;
    sound_set::FileFormat format = sound_set::FileFormat::Wav;
};

// The command, or the exit status to end with at once after answering --help, --version or
// --list-timbres or reporting a usage error.
std::variant<MakeSoundsCommand, int> ParseMakeSoundsCommandLine(int argc, char* argv[]);
