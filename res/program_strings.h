// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog_template.h"

#include <string_view>

// String resource 101: the About entry of the window's system menu.
inline constexpr std::u16string_view kAboutMenuText = DIALOG_TEXT("MainWindow", "&About Audelo...");

// The maker's notice at the foot of the About box.
inline constexpr std::u16string_view kMakerNotice = u"\u00A9 2026 Corvane";
