// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The arguments without Qt's own options (-platform NAME, -style NAME, -reverse, -display NAME
// and the others Qt documents for its applications) and their values, up to a "--". The
// application object's constructor takes those out of argv itself; the trainer's own parser,
// which runs before it so that --help and --version need no display, leaves them to Qt.
QStringList WithoutQtOptions(const QStringList& arguments);
