// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/program_icon.h"

#include "res/program_resources.h"

// Registers the compiled-in files first, because the ":/" path resolves only among registered
// resources.
QIcon LoadProgramIcon() {
    InitProgramResources();
    return QIcon(QStringLiteral(":/audelo.svg"));
}
