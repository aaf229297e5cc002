// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/soundfont_search.h"

#include <system_error>

namespace soundfont_search {

// Supplies the SoundFont used when none is named: candidate paths are tried in order of
// preference, and the same list words the error when none fits.
std::vector<std::filesystem::path> DebianSoundFonts() {
    return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
}

std::optional<std::filesystem::path> Find(std::span<const std::filesystem::path> candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        // With an error_code, a path that is missing or cannot be examined just yields false, so
        // the search moves on instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string NotFoundMessage(std::span<const std::filesystem::path> candidates) {
    std::string looked;
    for (const std::filesystem::path& candidate : candidates) {
        // The separator precedes each later path, giving "a, b" with no trailing comma.
        looked += (looked.empty() ? "" : ", ") + candidate.string();
    }
    return "no General MIDI SoundFont found (looked for " + looked + "); install the package " +
           kSoundFontPackage + " or name one with --soundfont FILE";
}

} // namespace soundfont_search
