// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/test_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives a shown dialog with simulated mouse, keyboard and menu input and checks the commands it
// receives and how its run ends. Input on a control becomes an id and event pair, which the dialog
// records in commands and passes to a handler; system menu choices are recorded in sysCommands.
// Ending the run hides the window and leaves the end code in result. The fixture waits until its
// window is active, because key presses go to the focus widget, and tests that need a fresh run or
// a modal one make their own dialog.
class DialogRun : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.Create();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    CTestDialog dlg;
};

TEST_F(DialogRun, ClickOnARealButtonReachesItsHandlerThroughTheTable) {
    QTest::mouseClick(dlg.GetDlgItem(kStartId), Qt::LeftButton);
    EXPECT_EQ(dlg.startClicks, 1);
    // Asserted first, because back on an empty vector is undefined.
    ASSERT_FALSE(dlg.commands.empty());
    EXPECT_EQ(dlg.commands.back(), std::make_pair(kStartId, ControlEvent::Clicked));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DialogRun, HiddenControlsAreReachedThroughRouteCommand) {
    // A hidden button cannot be clicked with the mouse, so the command is routed directly. The
    // result says whether an entry matched both the id and the event; neither a known id with
    // another event nor an unknown id is enough.
    EXPECT_TRUE(dlg.RouteCommand(kHiddenId, ControlEvent::Clicked));
    EXPECT_EQ(dlg.hiddenClicks, 1);
    EXPECT_FALSE(dlg.RouteCommand(kHiddenId, ControlEvent::Changed)); // no entry for that event
    EXPECT_FALSE(dlg.RouteCommand(999, ControlEvent::Clicked));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DialogRun, ControlNotificationsBecomeCommands) {
    QTest::keyClicks(dlg.m_nameEdit, "ab");
    // Each typed character is a change of its own, so two keys give two notifications.
    EXPECT_EQ(dlg.nameChanges, 2);

    QTest::mouseClick(dlg.GetDlgItem(kCheckId), Qt::LeftButton);
    EXPECT_EQ(dlg.commands.back(), std::make_pair(kCheckId, ControlEvent::Clicked));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dlg.GetDlgItem(kCheckId))->isChecked());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DialogRun, ComboNotifiesTheUsersSelectionOnlyAndKeepsInsertedPositions) {
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(kComboId));
    combo->insertItem(0, QStringLiteral("Sol/La"));
    combo->insertItem(1, QStringLiteral("Do/Re"));
    combo->insertItem(2, QStringLiteral("Mi/Fa"));
    // The names are not in alphabetical order: a sorting combo box would put "Do/Re" first and
    // break the link between position and meaning.
    EXPECT_EQ(combo->itemText(0), "Sol/La");
    EXPECT_EQ(combo->itemText(2), "Mi/Fa");

    const auto selectionCommand = std::make_pair(kComboId, ControlEvent::SelectionChanged);
    // Selecting from code must stay silent, or filling in the box would look like a choice by the
    // user.
    combo->setCurrentIndex(1);
    EXPECT_EQ(std::count(dlg.commands.begin(), dlg.commands.end(), selectionCommand), 0);

    combo->setFocus();
    // Down moves from index 1 to 2 as a user would, and that gives exactly one notification.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(std::count(dlg.commands.begin(), dlg.commands.end(), selectionCommand), 1);
}

// Enter presses the focused push button and nothing else: on a check box or in an edit box it
// does not reach the default button. Escape and the close box end the run with Cancel.
TEST_F(DialogRun, KeysAndCloseEndTheRunAsDialogsDo) {
    struct Case {
        const char* what;
        int focusId;
        int key;       // 0: close the window instead
        int endCode;   // 0: the window stays open
        int commandId; // the last command the window saw; 0: none
    };
    const Case cases[] = {
        {"Enter on the default button", kIdOk, Qt::Key_Return, kIdOk, kIdOk},
        {"Enter on another push button", kStartId, Qt::Key_Return, 0, kStartId},
        {"keypad Enter on another push button", kAboutId, Qt::Key_Enter, 0, kAboutId},
        {"Enter in an edit box", kNameEditId, Qt::Key_Return, 0, 0},
        {"Enter on a check box", kCheckId, Qt::Key_Return, 0, 0},
        {"Enter on an owner-drawn button", kOwnerDrawId, Qt::Key_Return, 0, kOwnerDrawId},
        {"Escape on a push button", kStartId, Qt::Key_Escape, kIdCancel, kIdCancel},
        {"Escape in an edit box", kNameEditId, Qt::Key_Escape, kIdCancel, kIdCancel},
        {"the close box", kStartId, 0, kIdCancel, kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a dialog of its own, since an ended run is hidden and its recorded
        // commands would leak into the next case. The fixture's window is open too, so the new one
        // must become active before it can hold the focus.
        CTestDialog run;
        run.Create();
        run.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&run));
        run.GetDlgItem(c.focusId)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), run.GetDlgItem(c.focusId));
        // Taken after the focus is set, so that only commands caused by the key or the close are
        // counted.
        const std::size_t commandsBefore = run.commands.size();
        if (c.key) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key));
        } else {
            run.close();
        }
        if (c.commandId) {
            ASSERT_FALSE(run.commands.empty());
            EXPECT_EQ(run.commands.back().first, c.commandId);
        } else {
            // No command at all may arrive here, so a default button pressed by mistake would be
            // noticed even if the window stayed open.
            EXPECT_EQ(run.commands.size(), commandsBefore);
        }
        // The window is visible exactly when the case has no end code; result is read only for
        // runs that ended.
        EXPECT_EQ(run.isVisible(), c.endCode == 0);
        if (c.endCode) {
            EXPECT_EQ(run.result(), c.endCode);
        }
    }
}

TEST_F(DialogRun, OkExchangesDataBackBeforeEnding) {
    QTest::mouseClick(dlg.GetDlgItem(kIdOk), Qt::LeftButton);
    // "save" comes after "load" and "init", and once only: the controls are read back when OK is
    // pressed, not before.
    EXPECT_EQ(dlg.calls, (std::vector<const char*>{"load", "init", "save"}));
    EXPECT_EQ(dlg.result(), kIdOk);
}

TEST(DialogModalRun, DoModalReturnsTheEndCode) {
    struct Case {
        int key;
        int endCode;
    };
    for (const Case c : {Case{Qt::Key_Return, kIdOk}, Case{Qt::Key_Escape, kIdCancel}}) {
        CTestDialog dlg;
        // DoModal does not return until the dialog ends, so the key press must be queued
        // beforehand. The timer fires once the modal event loop is running, and the case is
        // captured by value so the lambda holds its own copy.
        QTimer::singleShot(0, &dlg, [&dlg, c] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key));
        });
        EXPECT_EQ(dlg.DoModal(), c.endCode);
    }
}

// Finds a menu entry by the command number kept in its data, or returns null. Separators are
// skipped because their empty data reads as 0 and would match a search for command 0.
QAction* ActionWithCommand(QMenu* menu, unsigned command) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == command) {
            return action;
        }
    }
    return nullptr;
}

TEST_F(DialogRun, ContextMenuIsTheSystemMenuAndReachesOnSysCommand) {
    // Five pixels in from the bottom right corner. The assertion makes sure no control lies there,
    // so the event is really one for the window's background.
    const QPoint background(dlg.width() - 5, dlg.height() - 5);
    ASSERT_EQ(dlg.childAt(background), nullptr);
    QContextMenuEvent event(QContextMenuEvent::Mouse, background, dlg.mapToGlobal(background));
    // sendEvent delivers at once, so the menu has been asked for by the time the call returns.
    QApplication::sendEvent(&dlg, &event);

    QMenu* menu = dlg.GetSystemMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->data().toUInt(), kScClose);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "&About Test...");

    QAction* about = ActionWithCommand(menu, kAboutCommand);
    // actionGeometry is in the menu's own coordinates, which is why the click is sent to the menu
    // and not to the dialog. The menu must be exposed by then for the click to land on the entry.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
    // Comparing the whole list also shows that opening the menu sent no command by itself.
    EXPECT_EQ(dlg.sysCommands, std::vector<unsigned>{kAboutCommand});
    EXPECT_TRUE(dlg.isVisible());

    struct Key {
        const char* what;
        int focusId;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"Alt+Space", kStartId, Qt::Key_Space, Qt::AltModifier},
        {"Shift+F10 on a button", kStartId, Qt::Key_F10, Qt::ShiftModifier},
        {"Shift+F10 in an edit box", kNameEditId, Qt::Key_F10, Qt::ShiftModifier},
        {"the Menu key on a check box", kCheckId, Qt::Key_Menu, Qt::NoModifier},
        {"the Menu key in an edit box", kNameEditId, Qt::Key_Menu, Qt::NoModifier},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.what);
        // Hidden before each key, so that a visible menu afterwards can only have been opened by
        // that key.
        menu->hide();
        dlg.GetDlgItem(k.focusId)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        EXPECT_TRUE(menu->isVisible());
        // An edit box has a context menu of its own in Qt. Checking the active popup shows that
        // the window's menu came up in its place.
        EXPECT_EQ(QApplication::activePopupWidget(), menu)
            << "the window's menu, not the control's";
    }
    // Close from the menu ends the run the same way as Escape, with kIdCancel.
    ActionWithCommand(menu, kScClose)->trigger();
    EXPECT_EQ(dlg.sysCommands.back(), kScClose);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), kIdCancel);
}

// A window opens in the middle of the screen's free area, and one opened from it in the middle
// of that window.
TEST_F(DialogRun, OpensCentred) {
    const QRect screen = dlg.screen()->availableGeometry();
    // Within two pixels each way: QRect's centre rounds, once for each rectangle.
    EXPECT_LE((dlg.frameGeometry().center() - screen.center()).manhattanLength(), 4);

    // Moved away from the middle of the screen first; otherwise a second window centred on the
    // screen would pass as centred on this one.
    dlg.move(screen.topLeft() + QPoint(40, 30));
    CTestDialog over;
    over.Create();
    over.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&over));
    EXPECT_LE((over.frameGeometry().center() - dlg.frameGeometry().center()).manhattanLength(), 4);
}

} // namespace
