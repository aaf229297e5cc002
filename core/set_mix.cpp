// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/set_mix.h"

#include "core/sound_folder.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Joins the mixed sets' folder names into one text, splits it back, and picks a set for a
// question. SplitSetNames keeps a name only if it is plain, so RememberedSets can append it to the
// current set's parent and look just one level down. CSetMix stores either no sets or at least
// two, which is why On() only tests for emptiness.
constexpr char kNameSeparator = '/';

} // namespace

bool IsPlainFolderName(std::string_view name) {
    // The length 2 is passed because the zero byte would otherwise end the list of characters to
    // search for.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\0", 0, 2) != std::string_view::npos) {
        return false;
    }
    // The path rules differ by platform: on Windows "C:x" has a root and "a\b" a parent, so both
    // are refused there.
    const fs::path path(name);
    return !path.has_root_path() && path.filename() == path && !path.has_parent_path();
}

std::string JoinSetNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) {
            text += kNameSeparator;
        }
        text += name;
    }
    return text;
}

std::vector<std::string> SplitSetNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        // With no separator left, find gives npos and the minimum makes the rest of the text the
        // last name.
        const std::size_t end = std::min(text.find(kNameSeparator), text.size());
        const std::string_view name = text.substr(0, end);
        if (IsPlainFolderName(name) && std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
        // The clamp covers the last name, which no separator follows: for "a/b" the passes remove
        // 2 characters, then 1.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return names;
}

std::vector<fs::path> RememberedSets(const fs::path& current, std::string_view text) {
    std::vector<fs::path> sets;
    for (const std::string& name : SplitSetNames(text)) {
        fs::path folder = current.parent_path() / name;
        // With an error code, a folder that cannot be looked at counts as absent instead of
        // throwing.
        std::error_code error;
        if (fs::is_directory(folder, error) && HoldsEveryRecording(folder)) {
            sets.push_back(std::move(folder));
        }
    }
    return sets;
}

void CSetMix::Use(std::vector<fs::path> sets) {
    if (sets.size() < 2) {
        sets.clear();
    }
    m_sets = std::move(sets);
}

std::vector<std::string> CSetMix::Names() const {
    std::vector<std::string> names;
    for (const fs::path& set : m_sets) {
        names.push_back(set.filename().string());
    }
    return names;
}

std::optional<fs::path> CSetMix::Draw() const {
    if (!On()) {
        return std::nullopt;
    }
    // m_draw must return a position from 0 to size - 1; it is not checked here.
    return m_sets[static_cast<std::size_t>(m_draw(static_cast<int>(m_sets.size())))];
}
