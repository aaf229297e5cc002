// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a reader of the window rely on: accessible names on the controls
// whose text alone does not say what they are, and tone captions never cut off.

#include "tests/training/trainer_window.h"
#include "window/catalogue.h"
#include "window/texts.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

using Accessibility = TrainerWindowTest;

// The rectangle a line edit draws its text in, as QLineEdit's painting works it out: the style's
// contents rectangle less the text margins and two pixels on either side.
QRect TextArea(const QLineEdit& box) {
    QStyleOptionFrame panel;
    panel.initFrom(&box);
    panel.rect = box.rect();
    panel.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &box) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    const QRect contents = box.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &box)
                               .marginsRemoved(box.textMargins());
    return contents.adjusted(2, 0, -2, 0);
}

TEST_F(Accessibility, StatusScoreAndToneBoxesHaveNames) {
    OpenWindow();
    EXPECT_EQ(Item<QLineEdit>(1008)->accessibleName(), QStringLiteral("Status"));
    EXPECT_EQ(Item<QLineEdit>(1016)->accessibleName(), QStringLiteral("Score: right at the first answer (retries)"));
    EXPECT_EQ(Item<QLineEdit>(kToneGroups[1].labelBoxId)->accessibleName(),
              QStringLiteral("Tone group C#/Db"));
    window->ApplyLanguage(LangPortuguese);
    EXPECT_EQ(Item<QLineEdit>(1008)->accessibleName(), QStringLiteral("Estado"));
    EXPECT_EQ(Item<QLineEdit>(kToneGroups[8].labelBoxId)->accessibleName(),
              QStringLiteral("Grupo de tons Sol#/Láb"));
}

// No tone caption is cut off or runs into its neighbour, in either language, measured with the
// window's own font (DejaVu Sans on Debian's desktop): each check box holds its caption, lies
// within the "Tone Selection" group box and overlaps no other; a tone label box shows its text
// without scrolling.
TEST_F(Accessibility, NoToneCaptionIsClipped) {
    OpenWindow();
    const QGroupBox* toneSelection = nullptr;
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (box->geometry().contains(Item<QCheckBox>(kToneGroups[0].checkBoxId)->geometry())) {
            toneSelection = box;
        }
    }
    ASSERT_NE(toneSelection, nullptr);
    const QRect inside = toneSelection->geometry();
    for (int language : {LangEnglish, LangPortuguese}) {
        window->ApplyLanguage(language);
        for (const ToneGroup& group : kToneGroups) {
            const QCheckBox* check = Item<QCheckBox>(group.checkBoxId);
            SCOPED_TRACE(check->text().toStdString());
            EXPECT_LE(CheckBoxCaptionRight(*check), check->width());
            EXPECT_TRUE(inside.contains(check->geometry()));
            for (const ToneGroup& other : kToneGroups) {
                if (&other != &group) {
                    EXPECT_FALSE(
                        check->geometry().intersects(Item<QCheckBox>(other.checkBoxId)->geometry()))
                        << "overlaps " << Item<QCheckBox>(other.checkBoxId)->text().toStdString();
                }
            }
        }
        for (const ToneGroup& group : kToneGroups) {
            const QLineEdit* label = Item<QLineEdit>(group.labelBoxId);
            const QFontMetrics metrics(label->font());
            const QRect area = TextArea(*label);
            SCOPED_TRACE(label->text().toStdString());
            // QLineEdit scrolls once the text, a pixel of slack and the cursor pass the width.
            EXPECT_LE(metrics.horizontalAdvance(label->text()) + 2, area.width());
            EXPECT_LE(metrics.height(), area.height());
        }
    }
}

} // namespace
