// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/dialog_units.h"
#include "tests/ui/test_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how a dialog's controls, styles, fonts and window frame come out as Qt widgets once
// Create has run. The fixture gives the dialog an icon and calls Create before each test, and
// googletest makes a new fixture for each, so no state passes between tests. Controls with an id
// are looked up through GetDlgItem, static texts by their wording, and the rest through
// findChildren. Only the focus test shows the window, because keyboard focus needs an active one;
// the others read properties that are set without showing it.
class DialogBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        // The icon has to be on the window before Create, so that it is there when the controls
        // are built. Solid red makes it easy to recognise by a single pixel later.
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        dlg.setWindowIcon(QIcon(icon));
        dlg.Create();
    }

    // Returns the first label whose whole text matches, after prefix handling, or null when there
    // is none.
    QLabel* LabelWithText(const QString& text) {
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            if (label->text() == text) {
                return label;
            }
        }
        return nullptr;
    }

    CTestDialog dlg;
};

TEST_F(DialogBuilder, MakesOneWidgetOfTheRightClassPerControlId) {
    struct Case {
        int id;
        const char* className;
    };
    const Case cases[] = {
        {kIdOk, "QPushButton"},    {kStartId, "QPushButton"}, {kNameEditId, "QLineEdit"},
        {kCheckId, "QCheckBox"},   {kComboId, "QComboBox"},   {kHiddenId, "QPushButton"},
        {kAboutId, "QPushButton"},
    };
    for (const Case& c : cases) {
        QWidget* widget = dlg.GetDlgItem(c.id);
        ASSERT_NE(widget, nullptr) << c.id;
        // metaObject gives the most derived class that has its own meta-object, so a subclass
        // declaring Q_OBJECT would not pass for the plain Qt class.
        EXPECT_STREQ(widget->metaObject()->className(), c.className) << c.id;
    }
    EXPECT_EQ(dlg.GetDlgItem(kOwnerDrawId)->objectName(), QStringLiteral("ownerDrawn"));
    EXPECT_EQ(qobject_cast<QPushButton*>(dlg.GetDlgItem(kOwnerDrawId))->text(), "1");
    // An unknown id gives null, and so does the id that stands for "no id", so controls without
    // one cannot be fetched by accident.
    EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(kNoControlId), nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(dlg.GetDlgItem(kIdOk))->text(), "E&xit");
    EXPECT_EQ(qobject_cast<QCheckBox*>(dlg.GetDlgItem(kCheckId))->text(), "Do");
}

TEST_F(DialogBuilder, PlacesControlsInDialogUnitsOfTheDialogFont) {
    EXPECT_EQ(dlg.font().pointSize(), 8);
    const DialogBaseUnits units = BaseUnitsOf(dlg.font());
    // With bases of 6.79 by 13, for example, 7, 7, 50, 14 becomes a rectangle at 12, 11 that is 85
    // wide and 23 high.
    EXPECT_EQ(dlg.GetDlgItem(kStartId)->geometry(), DialogRectToPixels(units, 7, 7, 50, 14));
    EXPECT_EQ(dlg.GetDlgItem(kOwnerDrawId)->geometry(), DialogRectToPixels(units, 60, 65, 9, 40));
    // The combo box's template height includes its list; only the width is taken.
    EXPECT_EQ(dlg.GetDlgItem(kComboId)->width(), DialogRectToPixels(units, 7, 0, 100, 0).width());
}

TEST_F(DialogBuilder, AppliesTheTemplateStyles) {
    auto* hidden = dlg.GetDlgItem(kHiddenId);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(hidden->isEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(kStartId)->isHidden());
    EXPECT_TRUE(dlg.GetDlgItem(kStartId)->isEnabled());

    EXPECT_TRUE(dlg.m_scoreEdit->isReadOnly());
    EXPECT_FALSE(dlg.m_nameEdit->isReadOnly());
    // The alignment also carries a vertical flag, so the horizontal one is masked out before
    // comparing.
    EXPECT_EQ(dlg.m_scoreEdit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(dlg.m_nameEdit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    ASSERT_NE(LabelWithText("Centred"), nullptr);
    EXPECT_EQ(LabelWithText("Centred")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

TEST_F(DialogBuilder, StaticTextsShowPrefixesAsWindowsDoes) {
    EXPECT_NE(LabelWithText("Name & more"), nullptr); // "&N" is a mnemonic, "&&" an ampersand
    EXPECT_NE(LabelWithText("A&B"), nullptr);         // no prefix handling
}

TEST_F(DialogBuilder, IconControlShowsTheWindowIcon) {
    QLabel* icon = nullptr;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            icon = label;
        }
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().toImage().pixelColor(16, 16).rgb(), QColor(Qt::red).rgb());
}

TEST_F(DialogBuilder, GroupBoxIsDrawnBehindTheControlsInsideIt) {
    auto* start = dlg.GetDlgItem(kStartId);
    // childAt returns the topmost child at a point. Were the group box stacked above the button,
    // it would be returned here and would take the button's mouse clicks.
    EXPECT_EQ(dlg.childAt(start->geometry().center()), start);
    EXPECT_EQ(qobject_cast<QGroupBox*>(dlg.findChildren<QGroupBox*>().value(0))->parentWidget(),
              &dlg);
    // The button and the group box are siblings under the dialog, so stacking order alone decides
    // which is on top.
    EXPECT_EQ(start->parentWidget(), &dlg);
}

TEST_F(DialogBuilder, FixedSizeWindowWithoutMinimiseOrMaximiseBox) {
    const QSize size = DialogRectToPixels(BaseUnitsOf(dlg.font()), 0, 0, 220, 150).size();
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(dlg.minimumSize(), size);
    EXPECT_EQ(dlg.maximumSize(), size);
    EXPECT_EQ(dlg.windowTitle(), "Test window");
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
}

TEST_F(DialogBuilder, OnlyTheFirstDefaultButtonIsTheDefaultAndNoneIsAutoDefault) {
    auto* exit = qobject_cast<QPushButton*>(dlg.GetDlgItem(kIdOk));
    EXPECT_EQ(dlg.DefaultButton(), exit);
    EXPECT_TRUE(exit->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(dlg.GetDlgItem(kAboutId))->isDefault());
    // Qt makes push buttons in a QDialog auto-default unless told otherwise, and an auto-default
    // button takes over as the default when it gets the focus. Each one therefore has to have it
    // switched off.
    for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
}

TEST_F(DialogBuilder, ExchangesDataThenInitialisesOnce) {
    // SetUp has already called Create, so this second call must change nothing: one "load", one
    // "init" and still two edit boxes.
    dlg.Create();
    EXPECT_EQ(dlg.calls, (std::vector<const char*>{"load", "init"}));
    EXPECT_EQ(dlg.findChildren<QLineEdit*>().size(), 2);
    EXPECT_EQ(dlg.m_nameEdit, dlg.GetDlgItem(kNameEditId));
    EXPECT_EQ(dlg.m_scoreEdit->text(), "0 / 0");
}

TEST_F(DialogBuilder, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder) {
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(kIdOk));

    // The hidden button keeps its place in the order but Tab passes over it.
    const int expected[] = {kStartId,     kNameEditId, kScoreEditId, kCheckId,
                            kOwnerDrawId, kComboId,    kAboutId,     kIdOk};
    // The focus starts on kIdOk, so the first Tab leads to kStartId and the eighth wraps round to
    // kIdOk again.
    for (int id : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(id)) << "expected " << id;
    }
}

} // namespace
