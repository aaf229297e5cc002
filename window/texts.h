// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <string_view>

// The interface texts of both languages, compiled in as constant UTF-16 strings. The window
// keeps references to them and never copies them into storage of its own.

enum Language : int {
    LangPortuguese = 0,
    LangEnglish = 1,
};

// Entries of the window's message table.
enum MessageId : int {
    MsgGuessFrequency,
    MsgChooseToneFirst,
    MsgWaveFileError,
    MsgTestMode,
    MsgPressStartButton,
    MsgValidRange2,
    MsgValidRange3,
    MsgValidRange4,
    MsgValidRange5,
    MsgValidRange6,
    MsgPressStartFirst,
    MsgRight,
    MsgNoSoundOutput,
    MsgFormatRefused,
    MsgSoundNotSaved,      // followed by the settings file's path
    MsgSoundNotSwitched,   // followed by the folder that could not be read
    MsgStillNoSound,       // the status line's word for a failure already shown in a box
    MsgAnswerTimeNotSaved, // followed by the settings file's path
    kMessageCount,
};

// The range text of limit k (2..6) is entry k + 3.
constexpr MessageId RangeMessage(int limit) {
    return static_cast<MessageId>(limit + 3);
}

struct LanguageTexts {
    std::u16string_view start;
    std::u16string_view test;
    std::u16string_view exit;
    std::u16string_view language;
    std::u16string_view about;
    std::u16string_view soundMenu; // the window menu's submenu of recording sets
    std::array<std::u16string_view, kMessageCount> messages;
};

// The texts of language 0 or 1; nullptr for any other value.
const LanguageTexts* TextsOfLanguage(int language);

// The tone group's name in that language (the tone catalogue holds both).
std::u16string_view ToneName(int language, int group);

// Numbers as language 0 or 1 writes them ("1,5" or "1.5"), with no group separator.
QLocale LocaleOfLanguage(int language);

// A QString over a constant text of the program, sharing its storage instead of copying it.
inline QString TextRef(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                static_cast<qsizetype>(text.size()));
}
