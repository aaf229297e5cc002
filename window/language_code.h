// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

// The language a user names, on the command line or in the settings: "en" or "pt". Nothing for
// any other text.
std::optional<int> LanguageOfCode(std::string_view code);

// The code of language 0 or 1 ("pt", "en"); empty for any other value.
std::string_view CodeOfLanguage(int language);
