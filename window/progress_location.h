// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The trial log's file in the user's data folder: $XDG_DATA_HOME/Corvane/Audelo/progress.sqlite
// (by default ~/.local/share/Corvane/Audelo/), the program's own data location.
std::string ProgressLogPath();
