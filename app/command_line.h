// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The seed of a plan printed without --seed.
inline constexpr std::uint64_t kDefaultPlanSeed = 1;

// What the trainer's command line asks for. It is read before the application object exists,
// so that --help, --version and usage errors are answered without a display.
struct TrainerCommandLine {
    enum class Action {
        Run,
        ShowHelp,
        ShowVersion,
        UsageError,
        ExportProgress,
        ImportProgress,
        Sung,
        ListTestPresets,
        TestPlan,
    };
    Action action = Action::Run;
    std::optional<int> language; // from --language, when given
    // The help or version text, the usage error's message, the CSV or WAV file, or the test
    // preset whose plan to print.
    QString text;
    std::uint64_t seed = kDefaultPlanSeed; // the plan's, from --seed
};

// Parses the arguments, the program's name first.
TrainerCommandLine ParseTrainerCommandLine(const QStringList& arguments);

// Answers help, version and usage errors on their streams, exports or imports the progress
// log, tells what Sing takes from a recording, or lists the test presets or prints one's plan;
// the exit status (0, 1 for a failure or 2).
int AnswerCommandLine(const TrainerCommandLine& commandLine);
