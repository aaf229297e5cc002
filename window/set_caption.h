// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>

// How a recording set is named in the menus and dialogs: a set the program ships by its name in
// the window's language, as the help names it; any other by its folder's name.
QString SetCaption(const std::filesystem::path& set);

// The same for a menu entry or check box, where a "&" would be taken for a shortcut mark.
QString SetCaptionWithMarks(const std::filesystem::path& set);
