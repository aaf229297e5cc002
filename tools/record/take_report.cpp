// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/record/take_report.h"

#include "wave/wave_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

void Complain(const std::string& path, const std::string& cause) {
    std::fprintf(stderr, "audelo-record: %s: %s\n", path.c_str(), cause.c_str());
}

namespace {

std::string SecondsOf(const CWaveWriter& writer, const RecordCommand& command) {
    const double bytesPerSecond =
        static_cast<double>(command.bits / 8 * command.channels) * command.rate;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s",
                  bytesPerSecond > 0 ? writer.DataBytes() / bytesPerSecond : 0.0);
    return text;
}

} // namespace

int ReportTakeEnd(const RecordCommand& command, const CWaveWriter& writer, bool inputStopped) {
    switch (writer.WriteFault()) {
    case CWaveWriter::Fault::WriteFailed:
        Complain(command.path, "writing failed after " + SecondsOf(writer, command) +
                                   " of sound: " + std::strerror(writer.WriteError()));
        return 1;
    case CWaveWriter::Fault::LimitReached:
        Complain(command.path, "the WAV format's limit of 4 GiB of samples is reached: "
                               "recording stopped after " +
                                   SecondsOf(writer, command));
        return 1;
    case CWaveWriter::Fault::None:
        break;
    }
    if (inputStopped) {
        Complain(command.path, "no sound came from the input for " +
                                   std::to_string(kInputPatience.count()) +
                                   " s (the sound server or the device went away): recording "
                                   "stopped after " +
                                   SecondsOf(writer, command));
        return 1;
    }
    return 0;
}
