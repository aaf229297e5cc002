#pragma once

// Resource numbers of the program.
inline constexpr int kIdrMainIcon = 5;     // the program icon
inline constexpr int kIddAboutBox = 100;   // the About box template
inline constexpr int kIdsAboutBox = 101;   // the system menu's About entry text
inline constexpr int kIddMainWindow = 102; // the main window template
inline constexpr int kIdrHtmlHelp = 103;   // the help page
inline constexpr int kIddHelp = 140;       // the static help dialog template
inline constexpr int kIddHelpHtml = 141;   // the help window template

// The system menu command that opens the About box.
inline constexpr unsigned kIdmAboutBox = 0x0010;
