// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/sound_folder.h"

#include "training/tone_vocabulary.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

// Keeps the folder that recordings are played from, builds paths in it, and finds and switches to
// complete sets beside it. A relative setting is made absolute at once, so a later change of
// working directory does not move it. SetsBeside searches the parent of the path that Folder
// cleans up, and both it and SwitchTo take only folders that pass HoldsEveryRecording.
CSoundFolder::CSoundFolder(const std::string& setting) : m_folder(setting) {
    if (!setting.empty() && fs::path(setting).is_relative()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(setting, error);
        if (!error) {
            m_folder = absolute.string();
        }
    }
}

std::string CSoundFolder::PathOf(std::string_view fileName) const {
    std::string path = m_folder;
    path += static_cast<char>(fs::path::preferred_separator);
    path += fileName;
    return path;
}

std::optional<fs::path> CSoundFolder::Folder() const {
    fs::path folder = fs::path(m_folder).lexically_normal();
    // A trailing separator leaves no file name: "/a/b/" becomes "/a/b", whose parent is "/a".
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (folder.empty() || folder == folder.root_path()) {
        return std::nullopt;
    }
    return folder;
}

bool HoldsEveryRecording(const fs::path& folder) {
    std::error_code error;
    for (int index = 0; index < kToneCount; ++index) {
        if (!fs::is_regular_file(folder / CatalogueFileName(index), error)) {
            return false;
        }
    }
    return std::all_of(kIntervalFiles.begin(), kIntervalFiles.end(), [&](const IntervalFile& file) {
        return fs::is_regular_file(folder / file.fileName, error);
    });
}

std::vector<fs::path> CSoundFolder::SetsBeside() const {
    std::vector<fs::path> sets;
    const std::optional<fs::path> current = Folder();
    if (!current) {
        return sets;
    }
    std::error_code error;
    for (fs::directory_iterator it(current->parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error) && HoldsEveryRecording(it->path())) {
            sets.push_back(it->path());
        }
    }
    // Directory iteration has no set order, so sorting keeps the list stable.
    std::sort(sets.begin(), sets.end());
    return sets;
}

bool CSoundFolder::SwitchTo(const fs::path& folder) {
    std::error_code error;
    // Opening the listing also refuses a folder whose files can be reached but whose contents
    // cannot be listed. m_folder changes only after both checks pass.
    fs::directory_iterator listing(folder, error);
    if (error || !HoldsEveryRecording(folder)) {
        return false;
    }
    m_folder = folder.string();
    return true;
}
