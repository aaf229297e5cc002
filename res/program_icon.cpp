#include "program_icon.h"

QIcon LoadProgramIcon() {
    return QIcon(QStringLiteral(":/audelo.svg"));
}
