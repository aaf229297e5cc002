// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record --seconds N [--rate R] [--bits B] [--channels C] FILE: records from the default
// input through the wave engine into a WAV file. Ctrl+C (or a hang-up or termination) stops early
// and still leaves a valid file with everything recorded so far; a failed write, input that stops
// coming and the format's 4 GiB limit end the recording with a message and status 1. An existing
// file is left untouched until sound has come in.

#include "platform/sound/default_sound_devices.h"
#include "tools/messages/sound_failure_text.h"
#include "tools/record/record_command_line.h"
#include "wave/wave_errors.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted.store(true);
}

// Ctrl+C, and whatever else a terminal or a session sends to end a program (the terminal
// closed, a lost ssh session, a shutdown), end a recording cleanly. A write past a file size
// limit, or into a closed pipe, fails like any other write instead of killing the process.
void HandleSignals() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(signal, &action, nullptr);
    }
    action.sa_handler = SIG_IGN;
    for (const int signal : {SIGXFSZ, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
}

// Input that has stopped coming for this long (the sound server died, the device went away)
// ends the recording; a working input hands back a buffer every tenth of a second.
constexpr auto kInputPatience = std::chrono::seconds(3);

enum class Ending { Done, WriteFault, InputStopped };

// Records until the time is up, a signal comes, the writer fails or the input stops.
Ending RecordUntilTheEnd(const CWaveWriter& writer, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::uint32_t lastBytes = 0;
    auto lastProgress = start;
    for (;;) {
        if (g_interrupted.load() || std::chrono::steady_clock::now() >= end) {
            return Ending::Done;
        }
        if (writer.WriteFault() != CWaveWriter::Fault::None) {
            return Ending::WriteFault;
        }
        const auto now = std::chrono::steady_clock::now();
        if (writer.DataBytes() != lastBytes) {
            lastBytes = writer.DataBytes();
            lastProgress = now;
        } else if (now - lastProgress > kInputPatience) {
            return Ending::InputStopped;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Complain(const std::string& path, const std::string& cause) {
    std::fprintf(stderr, "audelo-record: %s: %s\n", path.c_str(), cause.c_str());
}

std::string SecondsOf(const CWaveWriter& writer, const RecordCommand& command) {
    const double bytesPerSecond =
        static_cast<double>(command.bits / 8 * command.channels) * command.rate;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s",
                  bytesPerSecond > 0 ? writer.DataBytes() / bytesPerSecond : 0.0);
    return text;
}

int Record(const RecordCommand& command) {
    std::optional<CWaveWriter> writer;
    try {
        writer.emplace(command.path, command.rate, command.bits, command.channels);
    } catch (const WaveErrors::FileOperation&) {
        Complain(command.path, "cannot create the file");
        return 1;
    }

    CWaveRecorder recorder(MakeDefaultSoundInput());
    if (!recorder.Open(&*writer)) {
        Complain(command.path, DescribeOpenFailure(recorder.OpenFailure(), "input",
                                                   {command.rate, command.bits, command.channels}));
        recorder.Shutdown();
        writer->Abandon();
        return 1;
    }
    recorder.Start();
    const Ending ending = RecordUntilTheEnd(*writer, command.seconds);
    // Closing the recorder hands back the partly filled buffer, so everything recorded up to
    // here reaches the file before its header is completed.
    recorder.Shutdown();
    if (ending == Ending::InputStopped && writer->DataBytes() == 0) {
        writer->Abandon();
    } else {
        writer->Close();
    }

    switch (writer->WriteFault()) {
    case CWaveWriter::Fault::WriteFailed:
        Complain(command.path, "writing failed after " + SecondsOf(*writer, command) +
                                   " of sound: " + std::strerror(writer->WriteError()));
        return 1;
    case CWaveWriter::Fault::LimitReached:
        Complain(command.path, "the WAV format's limit of 4 GiB of samples is reached: "
                               "recording stopped after " +
                                   SecondsOf(*writer, command));
        return 1;
    case CWaveWriter::Fault::None:
        break;
    }
    if (ending == Ending::InputStopped) {
        Complain(command.path, "no sound came from the input for " +
                                   std::to_string(kInputPatience.count()) +
                                   " s (the sound server or the device went away): recording "
                                   "stopped after " +
                                   SecondsOf(*writer, command));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::variant<RecordCommand, int> parsed = ParseRecordCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    HandleSignals();
    return Record(std::get<RecordCommand>(parsed));
}
