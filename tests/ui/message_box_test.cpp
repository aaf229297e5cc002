// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks both routes a warning can take: to a handler installed in place of the box, and through a
// real modal QMessageBox. The first test clears its handler with an empty one at the end, because
// the second needs the real box to appear.
TEST(MessageBox, HandlerCapturesTextAndTitle) {
    std::vector<std::pair<QString, QString>> boxes;
    SetMessageBoxHandler([&boxes](QStringView text, QStringView title) {
        boxes.emplace_back(text.toString(), title.toString());
    });
    ShowMessageBox(nullptr, u"Error opening wave files!");
    ShowMessageBox(nullptr, u"Second");
    SetMessageBoxHandler({});

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, "Error opening wave files!");
    EXPECT_EQ(boxes[0].second, "Audelo - Warning");
    EXPECT_EQ(boxes[1].first, "Second");
}

TEST(MessageBox, RealBoxIsAWarningWithOkTitledWithTheProgramAndItsPurpose) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Queued before the box opens, since ShowMessageBox blocks until it is dismissed. The box's
    // own event loop runs this, which copies its properties and clicks Ok.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    ShowMessageBox(nullptr, u"Error opening wave files!");

    EXPECT_EQ(text, "Error opening wave files!");
    EXPECT_EQ(title, "Audelo - Warning");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

} // namespace
