// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/program_resources.h"

#include <QtGlobal>

// Registers both resource sets from a static local's initialiser, so they run once, on the first
// call.
void InitProgramResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(audelo);
        Q_INIT_RESOURCE(translations);
        return true;
    }();
    (void)registered;
}
