// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/help_page.h"

#include "res/program_resources.h"

#include <QCoreApplication>

QUrl HelpPageUrl() {
    InitProgramResources();
    //: The file name of the help page written in this language, among the program's resources
    //: (res/audelo.qrc).
    const QString page = QCoreApplication::translate("HelpWindow", "help.html");
    return QUrl(QStringLiteral("qrc:/") + page);
}
