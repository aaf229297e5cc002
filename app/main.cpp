// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/auris_app.h"
#include "app/command_line.h"

#include <QStringList>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const TrainerCommandLine commandLine = ParseTrainerCommandLine(arguments);
    if (commandLine.action != TrainerCommandLine::Action::Run) {
        return AnswerCommandLine(commandLine);
    }
    CAurisApp app(argc, argv);
    app.InitInstance(commandLine.language);
    return 0;
}
