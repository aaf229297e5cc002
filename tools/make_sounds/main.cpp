// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-make-sounds [--timbre NAME] [--soundfont FILE] [--format FORM] [--list-timbres] OUTDIR:
// writes the recording set the trainer plays into OUTDIR.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/cli/tool_cli.h"
#include "tools/make_sounds/make_sounds_command_line.h"
#include "tools/make_sounds/sound_set.h"
#include "tools/make_sounds/soundfont_search.h"
#include "tools/make_sounds/stale_octaves.h"
#include "wave/wave_errors.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::cerr << "audelo-make-sounds: " << message << "\n";
    return tool_cli::kFailed;
}

// The outermost folder of `folder` that does not exist yet, which creating it will make.
std::optional<fs::path> FirstMissing(const fs::path& folder) {
    std::optional<fs::path> missing;
    for (fs::path path = fs::absolute(folder); !path.empty() && !fs::exists(path);
         path = path.parent_path()) {
        missing = path;
        if (path == path.parent_path()) {
            break;
        }
    }
    return missing;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::variant<MakeSoundsCommand, int> parsed = ParseMakeSoundsCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) {
        return *status;
    }
    const MakeSoundsCommand& command = std::get<MakeSoundsCommand>(parsed);

    std::string soundFont;
    if (command.timbre->source == timbres::Source::SoundFont) {
        if (command.soundFont) {
            soundFont = command.soundFont->string();
        } else {
            const std::vector<fs::path> candidates = soundfont_search::DebianSoundFonts();
            const std::optional<fs::path> found = soundfont_search::Find(candidates);
            if (!found) {
                return Fail(soundfont_search::NotFoundMessage(candidates));
            }
            soundFont = found->string();
        }
    }

    // The whole set is made before anything is written, and a folder this run created is
    // removed again when writing fails: a failure leaves nothing behind.
    std::vector<sound_set::RenderedFile> files;
    try {
        files = sound_set::RenderSoundSet(*command.timbre, soundFont);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    std::optional<fs::path> created;
    const auto failWriting = [&](const std::string& message) {
        if (created) {
            std::error_code ignored;
            fs::remove_all(*created, ignored);
        }
        return Fail(message);
    };
    try {
        created = FirstMissing(command.folder);
        fs::create_directories(command.folder);
        sound_set::WriteSoundSet(command.folder, files, command.format, command.timbre->family);
    } catch (const WaveErrors::FileOperation& error) {
        return failWriting("cannot create the files of the set in " + command.folder.string() +
                           " (" + error.Cause() + ")");
    } catch (const std::exception& error) {
        return failWriting(error.what());
    }
    try {
        sound_set::RemoveOctavesNotWritten(command.folder, timbres::Octaves(*command.timbre));
    } catch (const fs::filesystem_error& error) {
        return Fail("cannot remove " + error.path1().string() + " of an earlier set (" +
                    error.code().message() + ")");
    }
    return tool_cli::kDone;
}
