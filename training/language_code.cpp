// SPDX-License-Identifier: GPL-3.0-or-later
#include "language_code.h"

#include "texts.h"

// Matches "en" and "pt" exactly; any other code, "EN" included, gives nullopt.
std::optional<int> LanguageOfCode(std::string_view code) {
    if (code == "en") {
        return LangEnglish;
    }
    if (code == "pt") {
        return LangPortuguese;
    }
    return std::nullopt;
}
