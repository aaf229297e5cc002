#include "program_icon.h"

#include "program_resources.h"

QIcon LoadProgramIcon() {
    InitProgramResources();
    return QIcon(QStringLiteral(":/audelo.svg"));
}
