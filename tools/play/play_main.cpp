// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"
#include "tools/play/play_command_line.h"
#include "tools/play/play_files.h"

#include <variant>

// Parses the command line and plays the files; the sound output is made only when there is
// something to play.
int main(int argc, char** argv) {
    const std::variant<PlayCommand, int> parsed = ParsePlayCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    return PlayFiles(std::get<PlayCommand>(parsed).files, MakeDefaultSoundOutput());
}
