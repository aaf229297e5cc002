// SPDX-License-Identifier: GPL-3.0-or-later
// The screen check itself, on small windows made to break it one way each.

#include "tests/training/fits_screen.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// With the frame allowance of 16 x 40 taken off, a window may be at most 1008 x 560 here.
const QRect kScreen(0, 0, 1024, 600);
const QString kLong = QStringLiteral("A caption far too long for the room it is given here");

// What the check reports on a 400 x 300 window at 20, 20 that `build` fills.
std::vector<std::string> FaultsOf(const std::function<void(QWidget&)>& build,
                                  QRect geometry = QRect(20, 20, 400, 300)) {
    // The window owns the controls that build creates with new and deletes them on return; the
    // faults are plain strings and outlive it.
    QWidget window;
    window.setGeometry(geometry);
    // Controls must be added before the window is shown: a child added to a visible window stays
    // hidden until shown itself, and the check skips hidden widgets.
    build(window);
    window.show();
    // Waits until the window is really on screen, so that geometry and chart texts are settled. It
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return ScreenFitFaults(window, kScreen);
}

TEST(ScreenFit, EachWayOfNotFittingIsReportedAndAFittingWindowIsNot) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> build;
        QRect geometry;
        const char* reported; // empty: nothing
    };
    // The numbers break one rule each: 700 + 400 = 1100 passes the right edge at 1024; 1020 x 590
    // lies inside the screen but exceeds 1008 x 560; a button from 350 to 450 sticks out of a
    // window 400 wide.
    const Case cases[] = {
        {"fits",
         [](QWidget& window) {
             (new QLabel(QStringLiteral("Short"), &window))->setGeometry(10, 10, 200, 20);
             (new QPushButton(QStringLiteral("&OK"), &window))->setGeometry(10, 40, 100, 30);
             (new QCheckBox(QStringLiteral("Tick"), &window))->setGeometry(10, 80, 100, 20);
         },
         QRect(20, 20, 400, 300), ""},
        {"a window past the screen's edge", [](QWidget&) {}, QRect(700, 20, 400, 300),
         "does not fit the screen"},
        {"a window no room is left around for a frame", [](QWidget&) {}, QRect(0, 0, 1020, 590),
         "does not fit the screen"},
        {"a control partly outside its window",
         [](QWidget& window) {
             (new QPushButton(QStringLiteral("OK"), &window))->setGeometry(350, 10, 100, 30);
         },
         QRect(20, 20, 400, 300), "lies outside"},
        {"a label cut short",
         [](QWidget& window) { (new QLabel(kLong, &window))->setGeometry(10, 10, 80, 20); },
         QRect(20, 20, 400, 300), "cut short: QLabel"},
        {"a wrapped label too low for its lines",
         [](QWidget& window) {
             // Twice the long text at 120 pixels wide wraps to more lines than 20 pixels of height
             // can show, which exercises the height-for-width branch.
             auto* label = new QLabel(kLong + u' ' + kLong, &window);
             label->setWordWrap(true);
             label->setGeometry(10, 10, 120, 20);
         },
         QRect(20, 20, 400, 300), "cut short: QLabel"},
        {"a button cut short",
         [](QWidget& window) { (new QPushButton(kLong, &window))->setGeometry(10, 10, 90, 30); },
         QRect(20, 20, 400, 300), "cut short: QPushButton"},
        {"a check box cut short",
         [](QWidget& window) { (new QCheckBox(kLong, &window))->setGeometry(10, 10, 90, 20); },
         QRect(20, 20, 400, 300), "cut short: QCheckBox"},
        {"a chart title shortened",
         [](QWidget& window) {
             // The chart view below takes ownership of the chart, so it is not deleted here.
             auto* chart = new QChart;
             chart->setTitle(kLong + u' ' + kLong);
             (new QChartView(chart, &window))->setGeometry(10, 10, 200, 200);
         },
         QRect(20, 20, 400, 300), "cut short in a chart"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::vector<std::string> faults = FaultsOf(each.build, each.geometry);
        if (std::string(each.reported).empty()) {
            // The message after << is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            // Exactly one fault: a case must not trip a second check by accident. ASSERT also ends
            // the test here on a mismatch, so front() below has an element to read.
            ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "none" : faults.back());
            EXPECT_NE(faults.front().find(each.reported), std::string::npos) << faults.front();
        }
    }
}

} // namespace
