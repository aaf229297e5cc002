// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/language_code.h"

#include "window/texts.h"

// Maps language codes to numbers and back by exact comparison, so "EN" or "en-US" names no
// language and the caller has to choose a fallback.
std::optional<int> LanguageOfCode(std::string_view code) {
    if (code == "en") {
        return LangEnglish;
    }
    if (code == "pt") {
        return LangPortuguese;
    }
    return std::nullopt;
}

std::string_view CodeOfLanguage(int language) {
    switch (language) {
    case LangPortuguese:
        return "pt";
    case LangEnglish:
        return "en";
    default:
        return {};
    }
}
