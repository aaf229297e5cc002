// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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
    };
    Action action = Action::Run;
    std::optional<int> language; // from --language, when given
    QString text; // the help or version text, the usage error's message, or the CSV or WAV file
};

// Parses the arguments, the program's name first.
TrainerCommandLine ParseTrainerCommandLine(const QStringList& arguments);

// Answers help, version and usage errors on their streams, exports or imports the progress
// log, or tells what Sing takes from a recording; the exit status (0, 1 for a failure or 2).
int AnswerCommandLine(const TrainerCommandLine& commandLine);
