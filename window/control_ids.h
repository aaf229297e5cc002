// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Control ids of the main window besides the tone catalogue's (Exit is kIdOk).
inline constexpr int kIdStartButton = 1007;
inline constexpr int kIdStatusLine = 1008;
inline constexpr int kIdTestButton = 1009;
inline constexpr int kIdRange2Button = 1010; // "1 - 2" .. "1 - 6" are 1010 .. 1014
inline constexpr int kIdAllFrequenciesButton = 1015;
inline constexpr int kIdScoreBox = 1016;
inline constexpr int kIdLowerToneBox = 1017;
inline constexpr int kIdUpperToneBox = 1018;
inline constexpr int kIdIntervalCombo = 1021;
inline constexpr int kIdCycleButton = 1031;
inline constexpr int kIdLanguageButton = 1105;
inline constexpr int kIdAboutButton = 1113;
inline constexpr int kIdHelpButton = 1114;
inline constexpr int kIdMenuButton = 1115;
