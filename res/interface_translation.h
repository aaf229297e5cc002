// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

// The language of every text that has no place in the window's text tables (group boxes, menus,
// the About box, the help window, message box titles): the compiled translation with this code
// ("pt"), built into the program, is installed for the whole application in place of the one
// installed before. "en", the language the texts are written in, and a code without a
// translation install none. Returns whether a translation is now installed.
bool UseInterfaceTranslation(QStringView code);
