// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer on the smallest screen it is made for, 1024 x 600 (this suite's screen): the
// window is drawn smaller to fit, whole, and every control stays inside it and readable.

#include "platform/dialog/dialog_units.h"
#include "tests/training/trainer_window.h"
#include "window/catalogue.h"
#include "window/texts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

namespace {

using SmallScreen = TrainerWindowTest;

TEST_F(SmallScreen, WindowFitsTheScreenWithEveryControlInside) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1024, 600)) << "the suite's screen";
    for (int language : {LangEnglish, LangPortuguese}) {
        SCOPED_TRACE(language == LangEnglish ? "English" : "Portuguese");
        languageChoice = language;
        OpenWindow();
        // Room is left for a window manager's frame and title bar.
        EXPECT_TRUE(screen.contains(window->frameGeometry()));
        EXPECT_LE(window->width(), screen.width() - 16);
        EXPECT_LE(window->height(), screen.height() - 40);
        // Smaller, still readable: the font shrinks no further than its floor.
        EXPECT_LT(window->font().pointSizeF(), 8.0);
        EXPECT_GE(window->font().pointSizeF(), kSmallestDialogPointSize);

        int controls = 0;
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            if (control->parentWidget() != window.get() || control->isHidden() ||
                control->isWindow()) {
                continue;
            }
            ++controls;
            EXPECT_TRUE(window->rect().contains(control->geometry()))
                << control->metaObject()->className() << " "
                << control->accessibleName().toStdString();
        }
        EXPECT_GE(controls, 72 + 12 + 12 + 10)
            << "the frequency buttons, tone controls and the rest";
        for (const ToneGroup& group : kToneGroups) {
            const QCheckBox* check = Item<QCheckBox>(group.checkBoxId);
            EXPECT_LE(CheckBoxCaptionRight(*check), check->width()) << check->text().toStdString();
        }
        for (int id : {1, 1113, 1114, 1016}) {
            EXPECT_TRUE(
                screen.contains(window->GetDlgItem(id)->geometry().translated(window->pos())))
                << "control " << id;
        }
        window.reset();
    }
}

} // namespace
