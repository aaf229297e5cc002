// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/help_page.h"

#include "res/program_resources.h"

QUrl HelpPageUrl() {
    InitProgramResources();
    return QUrl(QStringLiteral("qrc:/help.html"));
}
