// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/dialog_units.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

// Pins down the conversion from dialog units to pixels: four horizontal units make one x base and
// eight vertical units one y base, both taken from the dialog font. The later tests use fixed
// bases of 6.79 and 13, so they don't depend on installed fonts.
TEST(DialogUnits, DialogFontIsTheSystemSansSerifAtEightPoints) {
    const QFont font = DialogFont(8);
    EXPECT_EQ(font.pointSize(), 8);
    // QFontInfo reports the font actually matched, not the one requested.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));

    const DialogBaseUnits units = BaseUnitsOf(font);
    EXPECT_NEAR(units.x, 6.79, 0.05);
    EXPECT_EQ(units.y, 13);
}

TEST(DialogUnits, ConvertsEdgesSoAdjacentControlsStayAdjacent) {
    const DialogBaseUnits units{6.79, 13};
    // A row of 9-unit-wide buttons, like the frequency keys: each starts where the last ended.
    int previousRight = DialogRectToPixels(units, 7, 159, 9, 118).right() + 1;
    // Edges are rounded, not widths. Edges 25 and 34 land on 42 and 58, a width of 16, while 9
    // units alone round to 15 and would leave a gap.
    for (int x = 16; x < 7 + 72 * 9; x += 9) {
        const QRect rect = DialogRectToPixels(units, x, 159, 9, 118);
        EXPECT_EQ(rect.left(), previousRight) << "x = " << x;
        previousRight = rect.right() + 1;
    }
    // Starting at 0, the width equals the right edge of the whole 72-button row, so no rounding
    // error has built up.
    EXPECT_EQ(previousRight, DialogRectToPixels(units, 0, 0, 7 + 72 * 9, 1).width());
}

TEST(DialogUnits, ConvertsFiguresAsTheBasesSay) {
    const DialogBaseUnits units{6.79, 13};
    struct Case {
        int x, y, cx, cy;
        QRect expected;
    };
    const Case cases[] = {
        {0, 0, 665, 316, QRect(0, 0, 1129, 514)}, // the main window: 1128.8 x 513.5 rounded
        {4, 8, 4, 8, QRect(7, 13, 7, 13)},        // one base unit each way
        {7, 7, 50, 14, QRect(12, 11, 85, 23)},    // 11.9..96.7 and 11.4..34.1
        {0, 0, 0, 0, QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogRectToPixels(units, c.x, c.y, c.cx, c.cy), c.expected)
            << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    }
}
