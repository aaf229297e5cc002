#include "help_page.h"

#include "program_resources.h"

QUrl HelpPageUrl() {
    InitProgramResources();
    return QUrl(QStringLiteral("qrc:/help.html"));
}
