// audelo-make-sounds [--timbre NAME] [--list-timbres] OUTDIR: writes the recording set the
// trainer plays into OUTDIR.

#include <getopt.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "sound_set.h"
#include "timbres.h"
#include "wave_errors.h"

namespace {

constexpr char kUsage[] = "usage: audelo-make-sounds [--timbre NAME] [--list-timbres] OUTDIR\n";

void PrintHelp() {
    std::cout << kUsage
              << "Writes the 72 catalogue tones and the 13 interval tones as WAV files into\n"
                 "OUTDIR (created if missing), in one timbre (default: piano).\n"
                 "\n"
                 "  --timbre NAME    the timbre of the set; --list-timbres names them\n"
                 "  --list-timbres   print the timbres, one a line, and exit\n"
                 "  --help           show this help and exit\n"
                 "  --version        show the version and exit\n";
}

int Usage(const std::string& problem) {
    std::cerr << "audelo-make-sounds: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    enum Option { kTimbre = 1, kListTimbres, kHelp, kVersion };
    const option options[] = {{"timbre", required_argument, nullptr, kTimbre},
                              {"list-timbres", no_argument, nullptr, kListTimbres},
                              {"help", no_argument, nullptr, kHelp},
                              {"version", no_argument, nullptr, kVersion},
                              {nullptr, 0, nullptr, 0}};
    const timbres::Timbre* timbre = timbres::Find(timbres::kDefaultTimbre);
    bool list = false;
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, "+", options, nullptr)) != -1;) {
        switch (option) {
        case kTimbre:
            timbre = timbres::Find(optarg);
            if (timbre == nullptr) {
                return Usage(std::string("no timbre named '") + optarg + "'");
            }
            break;
        case kListTimbres:
            list = true;
            break;
        case kHelp:
            PrintHelp();
            return EXIT_SUCCESS;
        case kVersion:
            std::cout << "audelo-make-sounds " AUDELO_VERSION "\n";
            return EXIT_SUCCESS;
        default:
            return Usage(std::string("unknown option '") + argv[optind - 1] + "'");
        }
    }
    if (list) {
        if (optind != argc) {
            return Usage("--list-timbres takes no folder");
        }
        for (const timbres::Timbre& t : timbres::All()) {
            std::cout << t.name << "\n";
        }
        return EXIT_SUCCESS;
    }
    if (argc - optind != 1) {
        return Usage(optind == argc ? "no output folder" : "more than one output folder");
    }
    const std::filesystem::path folder = argv[optind];

    try {
        std::filesystem::create_directories(folder);
        sound_set::WriteSoundSet(folder, *timbre, AUDELO_SOUNDFONT);
    } catch (const WaveErrors::FileOperation&) {
        std::cerr << "audelo-make-sounds: cannot create the WAV files in " << folder << "\n";
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << "audelo-make-sounds: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
