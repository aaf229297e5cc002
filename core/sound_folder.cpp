// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound_folder.h"

#include "core/recording_files.h"
#include "core/tone_vocabulary.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

// The chosen folder is held as text, from which file paths are built, and its siblings are
// searched for complete sets to switch to. The search starts from the parent of what Folder
// returns and passes each sibling to HoldsEveryRecordingSeen, which opens the files only when
// m_seen has no current answer. Listing is const but still writes to that cache.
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
    // A path ending in a separator has no filename: "/a/b/" becomes "/a/b" here, so that its
    // parent is "/a" and not the folder itself.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (folder.empty() || folder == folder.root_path()) {
        return std::nullopt;
    }
    return folder;
}

namespace {

bool Readable(const fs::path& file) {
    std::error_code error;
    // The type is tested first because some platforms let a directory be opened as a stream.
    return fs::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).is_open();
}

} // namespace

bool HoldsEveryRecording(const fs::path& folder) {
    for (int index = 0; index < kToneCount; ++index) {
        if (!Readable(RecordingPath(folder / CatalogueFileName(index)))) {
            return false;
        }
    }
    return std::all_of(kIntervalFiles.begin(), kIntervalFiles.end(), [&](const IntervalFile& file) {
        return Readable(RecordingPath(folder / file.fileName));
    });
}

std::vector<fs::path> CSoundFolder::SetsBeside() const {
    return SetsBeside(std::numeric_limits<std::size_t>::max()).sets;
}

// The names are sorted first, so that only as many folders are looked into as the limit needs.
CSoundFolder::SetListing CSoundFolder::SetsBeside(std::size_t limit) const {
    SetListing listing;
    const std::optional<fs::path> current = Folder();
    if (!current) {
        return listing;
    }
    std::vector<fs::path> folders;
    std::error_code error;
    // The increment overwrites `error`, so an entry whose type can't be read is passed over, while
    // a failure of the walk itself ends it with the folders gathered so far.
    for (fs::directory_iterator it(current->parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            folders.push_back(it->path());
        }
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        if (!HoldsEveryRecordingSeen(folder)) {
            continue;
        }
        // Reached only by a further complete set: with a limit of 2 and four sets, the third sets
        // `more` and the fourth is not looked into.
        if (listing.sets.size() == limit) {
            listing.more = true;
            break;
        }
        listing.sets.push_back(folder);
    }
    return listing;
}

bool CSoundFolder::HoldsEveryRecordingSeen(const fs::path& folder) const {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(folder, error);
    if (error) {
        m_seen.erase(folder);
        return HoldsEveryRecording(folder);
    }
    const auto seen = m_seen.find(folder);
    if (seen != m_seen.end() && seen->second.modified == modified) {
        return seen->second.holdsEveryRecording;
    }
    // The time was read before the files, so a change that moves it during this look makes the
    // next call look again.
    const bool holds = HoldsEveryRecording(folder);
    m_seen[folder] = {modified, holds};
    return holds;
}

bool CSoundFolder::SwitchTo(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    // Looks at the files afresh, since a cached answer misses changes that leave the folder's time
    // alone, such as a file's permissions.
    if (error || !HoldsEveryRecording(folder)) {
        return false;
    }
    m_folder = folder.string();
    return true;
}
