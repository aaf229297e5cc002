// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where the sampled sets' General MIDI SoundFont is found when none is named.
namespace soundfont_search {

// Debian's General MIDI SoundFonts: the default-GM.sf2 alternative, which names whichever GM font
// the system prefers, then FluidR3, which the package below installs.
std::vector<std::filesystem::path> DebianSoundFonts();
inline constexpr char kSoundFontPackage[] = "fluid-soundfont-gm";

// The first of `candidates` that is a regular file (a symbolic link followed to one); none when
// no candidate is, as with an alternative whose target was removed.
std::optional<std::filesystem::path> Find(std::span<const std::filesystem::path> candidates);

// What to tell a user when none of `candidates` was found: where it looked, which package to
// install and how to name a SoundFont instead.
std::string NotFoundMessage(std::span<const std::filesystem::path> candidates);

} // namespace soundfont_search
