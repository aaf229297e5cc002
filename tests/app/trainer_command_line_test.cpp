// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "window/texts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Action = TrainerCommandLine::Action;

// Runs the parser over a table of argument lists and compares the action and language it returns
// with the expected ones. No application object is created, so Qt's options are still in the list
// and the parser itself has to step over them, with their values. Each row is independent, and a
// failure is reported with its joined arguments.
TEST(TrainerCommandLine, ParsesTheLanguageAndRejectsWhatItDoesNotKnow) {
    struct Case {
        QStringList arguments; // after the program's name
        Action action;
        // Empty when no language was given, and also when the arguments are refused or help is
        // shown.
        std::optional<int> language;
    };
    // The rows also fix precedence. A repeated option takes its last value, so "en" then "pt"
    // gives Portuguese. Help wins over a bad language, and version over a stray argument. After
    // "--" nothing counts as an option, so even "--help" is refused there.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"--language", "pt"}, Action::Run, LangPortuguese},
        {{"--language=en"}, Action::Run, LangEnglish},
        {{"--language", "en", "--language", "pt"}, Action::Run, LangPortuguese},
        {{"--language", "pt-BR"}, Action::UsageError, std::nullopt},
        {{"--language", ""}, Action::UsageError, std::nullopt},
        {{"--language"}, Action::UsageError, std::nullopt},
        {{"--", "--help"}, Action::UsageError, std::nullopt},
        // Qt's own options are left to Qt, which takes them out when the application starts.
        {{"-platform", "offscreen", "--language", "pt"}, Action::Run, LangPortuguese},
        {{"-style", "fusion", "-reverse", "-display", ":1", "--language=pt"},
         Action::Run,
         LangPortuguese},
        {{"--platform", "offscreen", "-style=fusion", "-qwindowtitle", "A title"},
         Action::Run,
         std::nullopt},
        {{"-platform", "offscreen", "--help"}, Action::ShowHelp, std::nullopt},
        {{"-platform"}, Action::Run, std::nullopt},
        {{"-reverse", "stray"}, Action::UsageError, std::nullopt},
        {{"-platform=offscreen"}, Action::UsageError, std::nullopt},
        {{"--", "-reverse"}, Action::UsageError, std::nullopt},
        {{"--language", "-reverse"}, Action::UsageError, std::nullopt},
        {{"--language", "fr", "--help"}, Action::ShowHelp, std::nullopt},
        {{"--version", "stray"}, Action::ShowVersion, std::nullopt},
        {{"--export-progress", "-"}, Action::ExportProgress, std::nullopt},
        {{"--import-progress=in.csv"}, Action::ImportProgress, std::nullopt},
        {{"--import-progress"}, Action::UsageError, std::nullopt},
        {{"--export-progress", "a.csv", "--import-progress", "b.csv"},
         Action::UsageError,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The name goes in front because the parser takes the whole list, program name included.
        const TrainerCommandLine parsed =
            ParseTrainerCommandLine(QStringList{QStringLiteral("audelo")} + c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.language, c.language);
    }
}

} // namespace
