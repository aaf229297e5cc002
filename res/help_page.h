// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// HTML resource 103: the help page in the language installed, from the program's own
// resources.
QUrl HelpPageUrl();
