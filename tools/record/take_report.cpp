// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/record/take_report.h"

#include "wave/wave_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

// Words the end of a recording for the user and picks the exit status. ReportTakeEnd turns the
// writer's byte count into text through SecondsIn and SecondsOf, then tests the possible endings
// in order and sends at most one message through Complain.
void Complain(const std::string& path, const std::string& cause) {
    std::fprintf(stderr, "audelo-record: %s: %s\n", path.c_str(), cause.c_str());
}

std::string SecondsOf(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

double SecondsIn(const CWaveWriter& writer, const RecordCommand& command) {
    // A 16-bit stereo take at 48000 Hz makes 16 / 8 * 2 * 48000 = 192000 bytes a second, so 480000
    // data bytes are 2.5 s. A zero in the command gives 0.0 instead of a division by zero.
    const double bytesPerSecond =
        static_cast<double>(command.bits / 8 * command.channels) * command.rate;
    return bytesPerSecond > 0 ? writer.DataBytes() / bytesPerSecond : 0.0;
}

int ReportTakeEnd(const RecordCommand& command, const CWaveWriter& writer, bool inputStopped) {
    const std::string recorded = SecondsOf(SecondsIn(writer, command));
    // A writer's fault returns before the stopped input is looked at, so a take with both reports
    // only the fault.
    switch (writer.WriteFault()) {
    case CWaveWriter::Fault::WriteFailed:
        Complain(command.path, "writing failed after " + recorded +
                                   " of sound: " + std::strerror(writer.WriteError()));
        return 1;
    case CWaveWriter::Fault::LimitReached:
        Complain(command.path, "the WAV format's limit of 4 GiB of samples is reached: "
                               "recording stopped after " +
                                   recorded);
        return 1;
    case CWaveWriter::Fault::None:
        break;
    }
    if (inputStopped) {
        Complain(command.path, "no sound came from the input for " +
                                   std::to_string(kInputPatience.count()) +
                                   " s (the sound server or the device went away): recording "
                                   "stopped after " +
                                   recorded);
        return 1;
    }
    // A streaming writer that never started still ends with status 0.
    if (!writer.Started() && !writer.Streaming()) {
        Complain(command.path, "no sound came in before the recording ended: the file is left "
                               "as it was");
        return 1;
    }
    return 0;
}
