// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"
#include "tools/cli/stop_signals.h"
#include "tools/record/record_command_line.h"
#include "tools/record/record_take.h"

#include <variant>

// Parses the command line and records from the default input, unless parsing already settled the
// exit status.
int main(int argc, char** argv) {
    const std::variant<RecordCommand, int> parsed = ParseRecordCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    // Set up before Record, whose loop asks whether a stop was requested.
    stop_signals::Handle("audelo-record");
    return Record(std::get<RecordCommand>(parsed), MakeDefaultSoundInput());
}
