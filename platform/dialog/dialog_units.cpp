// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/dialog_units.h"

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

// Measures a dialog font, converts template units to pixels with that measure, and searches for
// the font size at which a window fits. The average letter width stays fractional, while the
// height is rounded to whole pixels.
DialogBaseUnits BaseUnitsOf(const QFont& font) {
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(kAlphabet) / kAlphabet.size(),
            static_cast<int>(std::lround(metrics.height()))};
}

namespace {

int HorizontalPixels(const DialogBaseUnits& units, int dialogUnits) {
    return static_cast<int>(std::lround(dialogUnits * units.x / 4.0));
}

int VerticalPixels(const DialogBaseUnits& units, int dialogUnits) {
    return static_cast<int>(std::lround(dialogUnits * units.y / 8.0));
}

} // namespace

QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    const int left = HorizontalPixels(units, x);
    const int top = VerticalPixels(units, y);
    // At a base width of 7, two neighbours 3 units wide span pixels 0 to 5 and 5 to 11, leaving no
    // gap.
    const int right = HorizontalPixels(units, x + cx);
    const int bottom = VerticalPixels(units, y + cy);
    return QRect(left, top, right - left, bottom - top);
}

QFont DialogFont(double pointSize) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont FittingDialogFont(int pointSize, int cx, int cy, QSize area) {
    constexpr double kStep = 0.25;
    // From 8 points this tries 8, 7.75 and so on down to 6.25. The smallest size is returned below
    // without measuring, also when the template asks for that size or less.
    for (double size = pointSize; size > kSmallestDialogPointSize; size -= kStep) {
        QFont font = DialogFont(size);
        const QSize window = DialogRectToPixels(BaseUnitsOf(font), 0, 0, cx, cy).size();
        if (window.width() <= area.width() && window.height() <= area.height()) {
            return font;
        }
    }
    return DialogFont(kSmallestDialogPointSize);
}
