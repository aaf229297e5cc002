// audelo-record --seconds N [--rate R] [--bits B] [--channels C] FILE: records from the default
// input through the wave engine into a WAV file. Ctrl+C stops early and still leaves a valid
// file with everything recorded so far.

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
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted.store(true);
}

} // namespace

int main(int argc, char** argv) {
    const std::variant<RecordCommand, int> parsed = ParseRecordCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    const RecordCommand* options = &std::get<RecordCommand>(parsed);

    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::optional<CWaveWriter> writer;
    try {
        writer.emplace(options->path, options->rate, options->bits, options->channels);
    } catch (const WaveErrors::FileOperation&) {
        std::fprintf(stderr, "audelo-record: %s: cannot create the file\n", options->path.c_str());
        return 1;
    }

    CWaveRecorder recorder(MakeDefaultSoundInput());
    if (!recorder.Open(&*writer)) {
        const std::string cause = DescribeOpenFailure(
            recorder.OpenFailure(), "input", {options->rate, options->bits, options->channels});
        std::fprintf(stderr, "audelo-record: %s: %s\n", options->path.c_str(), cause.c_str());
        recorder.Shutdown();
        writer->Close();
        return 1;
    }
    recorder.Start();
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(options->seconds);
    while (!g_interrupted.load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Closing the recorder hands back the partly filled buffer, so everything recorded up to
    // here reaches the file before its header is completed.
    recorder.Shutdown();
    writer->Close();
    return 0;
}
