// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/test_presets/preset_folder.h"

#include <system_error>

namespace pitchtest {

namespace {

// The data folder below the installation's prefix.
constexpr char kRelativeFolder[] = AUDELO_RELATIVE_PRESETS;

} // namespace

std::filesystem::path TestPresetFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path installed(AUDELO_INSTALLED_PRESETS);
    // The list is built before the loop reuses `error`, so the first entry still depends on
    // read_symlink alone. A program at /opt/x/bin/app gives /opt/x as the prefix; if the link
    // can't be read, the entry is empty and skipped below.
    for (const std::filesystem::path& folder :
         {error ? std::filesystem::path() : program.parent_path().parent_path() / kRelativeFolder,
          std::filesystem::path(AUDELO_SOURCE_PRESETS), installed}) {
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            return folder;
        }
    }
    return installed;
}

} // namespace pitchtest
