#include "help_page.h"

QUrl HelpPageUrl() {
    return QUrl(QStringLiteral("qrc:/help.html"));
}
