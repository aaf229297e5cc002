// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QFont;

// Dialog units become pixels as on the system the templates come from: the horizontal base is
// the average width of "A".."Z" and "a".."z" in the dialog font, the vertical base its height.
struct DialogBaseUnits {
    double x;
    int y;
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

// Both edges are converted and the size is their difference, so rounding never accumulates
// along a row of adjacent controls.
QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// The font every dialog is built with: the system's sans-serif at the template's point size.
QFont DialogFont(int pointSize);
