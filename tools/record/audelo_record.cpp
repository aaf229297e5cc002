// audelo-record FILE --seconds N [--rate R --bits B --channels C]: records from the default
// input through the wave engine into a WAV file. Ctrl+C stops early and still leaves a valid
// file with everything recorded so far.

#include "sound_failure_text.h"
#include "wave_errors.h"
#include "wave_recorder.h"
#include "wave_writer.h"

#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted.store(true);
}

struct Options {
    std::string path;
    double seconds = -1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint16_t channels = 1;
};

template <typename Number> bool ParseNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        bool good = true;
        if (argument == "--seconds" && hasValue) {
            good = ParseNumber(argv[++i], options.seconds) && options.seconds >= 0;
        } else if (argument == "--rate" && hasValue) {
            good = ParseNumber(argv[++i], options.rate) && options.rate > 0;
        } else if (argument == "--bits" && hasValue) {
            good = ParseNumber(argv[++i], options.bits);
        } else if (argument == "--channels" && hasValue) {
            good = ParseNumber(argv[++i], options.channels) && options.channels > 0;
        } else if (options.path.empty() && !argument.starts_with("--")) {
            options.path = argument;
        } else {
            good = false;
        }
        if (!good) {
            return std::nullopt;
        }
    }
    if (options.path.empty() || options.seconds < 0) {
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: audelo-record FILE --seconds N [--rate R --bits B "
                             "--channels C]   (defaults: 44100 Hz, 16 bits, 1 channel)\n");
        return 2;
    }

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

    CWaveRecorder recorder;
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
