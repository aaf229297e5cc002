// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/stale_octaves.h"

#include <algorithm>

#include "tools/make_sounds/sound_set.h"

namespace sound_set {

// Clears unwritten octaves by building the names a set would use, not by listing folders, so
// unknown files are never touched.
void RemoveOctavesNotWritten(const std::filesystem::path& folder, const std::vector<int>& written) {
    namespace fs = std::filesystem;
    for (int octave = timbres::kLowestOctave; octave <= timbres::kHighestOctave; ++octave) {
        // With `written` {4, 5}, octaves 2, 3 and 6 are cleared.
        if (octave == timbres::kCatalogueOctave ||
            std::find(written.begin(), written.end(), octave) != written.end()) {
            continue;
        }
        const fs::path subfolder = folder / OctaveFolder(octave);
        // symlink_status does not follow links, so a link is skipped here, as is a missing
        // subfolder, on which is_empty below would throw.
        if (!fs::is_directory(fs::symlink_status(subfolder))) {
            continue;
        }
        for (const SoundFile& file : OctaveFiles(octave)) {
            for (const FileFormat format : {FileFormat::Wav, FileFormat::Flac}) {
                // The stem already holds the subfolder, as in "octave5/do1", hence `folder` here.
                const fs::path path = folder / (file.stem + std::string(Extension(format)));
                // A folder of that name is not a recording of the set.
                if (!fs::is_directory(fs::symlink_status(path))) {
                    // Removing an absent file is no error, so either format may be missing.
                    fs::remove(path);
                }
            }
        }
        if (fs::is_empty(subfolder)) {
            fs::remove(subfolder);
        }
    }
}

} // namespace sound_set
