// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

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
QFont DialogFont(double pointSize);

// The dialog font for a window of cx by cy dialog units on a screen area: the template's point
// size when the window fits the area at it, else the largest smaller size, in steps of a quarter
// point, at which it fits, down to kSmallestDialogPointSize. The whole layout follows the font,
// as dialog units are measured in it.
inline constexpr double kSmallestDialogPointSize = 6.0;
QFont FittingDialogFont(int pointSize, int cx, int cy, QSize area);
