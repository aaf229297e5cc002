// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// Icon resource 5: the program icon, our own artwork. A null icon if it cannot be loaded.
QIcon LoadProgramIcon();
