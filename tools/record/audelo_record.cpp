// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record --seconds N [--rate R] [--bits B] [--channels C] FILE: records from the default
// input through the wave engine into a WAV file. Ctrl+C (or a hang-up or termination) stops early
// and still leaves a valid file with everything recorded so far; a failed write, input that stops
// coming and the format's 4 GiB limit end the recording with a message and status 1. An existing
// file is left untouched until sound has come in.

#include "platform/sound/default_sound_devices.h"
#include "tools/messages/sound_failure_text.h"
#include "tools/record/record_command_line.h"
#include "tools/record/take_report.h"
#include "wave/wave_errors.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <signal.h>

#include <atomic>
#include <chrono>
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

    return ReportTakeEnd(command, *writer, ending == Ending::InputStopped);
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
