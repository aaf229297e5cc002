// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder of the recording set being played. Every play names its file through it; the
// process's current folder plays no part once the folder has been taken from the settings.
class CSoundFolder {
public:
    CSoundFolder() = default;
    // The settings' value as the folder. A relative one is resolved once, now, against the
    // current folder; an empty one (no value could be read) stays empty.
    explicit CSoundFolder(const std::string& setting);

    // The folder, a separator and the name.
    std::string PathOf(std::string_view fileName) const;
    const std::string& Text() const { return m_folder; }
    // The folder without a trailing separator, or nothing when it is empty or the root.
    std::optional<std::filesystem::path> Folder() const;

    // The folders beside this one (itself included) that hold every recording, sorted. A folder
    // is looked into again only when its modification time has changed since it was last (a
    // file added, removed or renamed in it), so a menu that lists them on every opening costs a
    // look at each folder's time, not at each of its files.
    std::vector<std::filesystem::path> SetsBeside() const;
    // The first `limit` of them by name, looked at no further than needed to find one more:
    // `more` says that there is one.
    struct SetListing {
        std::vector<std::filesystem::path> sets;
        bool more = false;
    };
    SetListing SetsBeside(std::size_t limit) const;
    // Takes `folder` when it can be read and holds every recording; false, leaving the folder
    // as it was, otherwise.
    bool SwitchTo(const std::filesystem::path& folder);

private:
    bool HoldsEveryRecordingSeen(const std::filesystem::path& folder) const;

    std::string m_folder;
    struct Seen {
        std::filesystem::file_time_type modified;
        bool holdsEveryRecording;
    };
    mutable std::map<std::filesystem::path, Seen> m_seen;
};

// Whether `folder` holds every file the trainer plays, the catalogue and the interval files,
// each a file that can be opened for reading, in either form RecordingPath reads.
bool HoldsEveryRecording(const std::filesystem::path& folder);
