// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-make-sounds [--timbre NAME] [--list-timbres] OUTDIR: writes the recording set the
// trainer plays into OUTDIR.

#include <exception>
#include <filesystem>
#include <iostream>
#include <variant>

#include "tools/cli/tool_cli.h"
#include "tools/make_sounds/make_sounds_command_line.h"
#include "tools/make_sounds/sound_set.h"
#include "wave/wave_errors.h"

int main(int argc, char* argv[]) {
    const std::variant<MakeSoundsCommand, int> parsed = ParseMakeSoundsCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    const MakeSoundsCommand& command = std::get<MakeSoundsCommand>(parsed);

    try {
        std::filesystem::create_directories(command.folder);
        sound_set::WriteSoundSet(command.folder, *command.timbre, AUDELO_SOUNDFONT);
    } catch (const WaveErrors::FileOperation&) {
        std::cerr << "audelo-make-sounds: cannot create the WAV files in " << command.folder
                  << "\n";
        return tool_cli::kFailed;
    } catch (const std::exception& error) {
        std::cerr << "audelo-make-sounds: " << error.what() << "\n";
        return tool_cli::kFailed;
    }
    return tool_cli::kDone;
}
