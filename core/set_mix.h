// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether `name` can only name a folder beside the current set: one plain name, not "." or
// "..", with no separator and no root.
bool IsPlainFolderName(std::string_view name);

// The folder names of the mixed sets as the settings keep them, in one text: separated by "/",
// the one character (besides the zero byte) that no folder name can hold, so that any name
// comes back whole.
std::string JoinSetNames(const std::vector<std::string>& names);
// The plain folder names in such a text, each once, in their order; anything else is dropped.
std::vector<std::string> SplitSetNames(std::string_view text);

// The folders named in `text` beside `current` (the set being played) that still hold every
// recording, in the text's order.
std::vector<std::filesystem::path> RememberedSets(const std::filesystem::path& current,
                                                  std::string_view text);

// Several recording sets played in turn: each question takes its set from them at random. The
// mix is on with two sets or more, off with fewer.
class CSetMix {
public:
    // `draw` gives a position in a pool of `poolSize` (at least 1) entries (FairDraw in use).
    explicit CSetMix(std::function<int(int poolSize)> draw) : m_draw(std::move(draw)) {}

    // Mixes `sets` when there are two or more; otherwise turns the mix off.
    void Use(std::vector<std::filesystem::path> sets);
    void TurnOff() { m_sets.clear(); }
    bool On() const { return !m_sets.empty(); }
    const std::vector<std::filesystem::path>& Sets() const { return m_sets; }
    // The folder names of the sets, in their order.
    std::vector<std::string> Names() const;

    // One of the sets, each as likely as the others; nothing when the mix is off.
    std::optional<std::filesystem::path> Draw() const;

private:
    std::function<int(int)> m_draw;
    std::vector<std::filesystem::path> m_sets;
};
