// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Resource numbers of the program's dialog templates.
inline constexpr int kIddAboutBox = 100;   // the About box template
inline constexpr int kIddMainWindow = 102; // the main window template
inline constexpr int kIddHelp = 140;       // the static help dialog template
inline constexpr int kIddHelpHtml = 141;   // the help window template

// The system menu command that opens the About box.
inline constexpr unsigned kIdmAboutBox = 0x0010;
