// audelo-make-sounds OUTDIR [--sine]: writes the recording set the trainer plays into OUTDIR.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "tools/make_sounds/sound_set.h"
#include "wave/wave_errors.h"

namespace {

int Usage() {
    std::cerr << "usage: audelo-make-sounds OUTDIR [--sine]\n"
                 "Writes the 72 catalogue tones and the 13 interval tones as WAV files into\n"
                 "OUTDIR (created if missing): piano-like tones, or pure sines with --sine.\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        return Usage();
    }
    const std::filesystem::path folder = argv[1];
    auto timbre = tone_synth::Timbre::Piano;
    if (argc == 3) {
        if (std::string_view(argv[2]) != "--sine") {
            return Usage();
        }
        timbre = tone_synth::Timbre::Sine;
    }

    try {
        std::filesystem::create_directories(folder);
        sound_set::WriteSoundSet(folder, timbre);
    } catch (const WaveErrors::FileOperation&) {
        std::cerr << "audelo-make-sounds: cannot create the WAV files in " << folder << "\n";
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "audelo-make-sounds: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
