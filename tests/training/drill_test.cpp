// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_fixture.h"

#include "platform/dialog/message_box.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

const QString kAllRangeAtStart = QStringLiteral("Frequências válidas: 440-466.16 Hz");
const QString kPressStartFirst = QStringLiteral("Press \"Start\" first!");

// The drill's controls are hidden: the tests choose an item as the program would see a user's
// choice, and reach the handlers through the window's routing table.
class Drill : public SoundTest {
protected:
    void ChooseInterval(int item) {
        Item<QComboBox>(1021)->setCurrentIndex(item);
        ASSERT_TRUE(window->RouteCommand(1021, ControlEvent::SelectionChanged));
    }
    void PressCycle() { ASSERT_TRUE(window->RouteCommand(1031, ControlEvent::Clicked)); }
};

TEST_F(Drill, ControlsStayHiddenAndDisabled) {
    OpenWindow();
    for (int id : {1015, 1021, 1031, 1105}) {
        EXPECT_FALSE(window->GetDlgItem(id)->isVisible()) << id;
        EXPECT_FALSE(window->GetDlgItem(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(window->GetDlgItem(1017)->isVisible());
    EXPECT_FALSE(window->GetDlgItem(1018)->isVisible());
}

TEST_F(Drill, AllRangeTextBeforeAnyInterval) {
    OpenWindow();
    ASSERT_TRUE(window->RouteCommand(1015, ControlEvent::Clicked));
    EXPECT_EQ(Status(), kAllRangeAtStart);
}

// Choosing a set shows its tones and range; the drill's cycle then plays the set's recordings
// for the first seven tones, while the quiz and Test mode go on playing the catalogue.
TEST_F(Drill, IntervalSetsReplaceTheDrillsFirstSevenFilesOnly) {
    struct Case {
        int item;
        const char* status;
        const char* lower;
        const char* upper;
        const char* allRange;
        const char* cycleFile; // drawn at position 1: tone index 1
    };
    const Case cases[] = {
        {9, "Intervalo escolhido: La a La#", "La", "La#", "Frequências válidas: 440 - 466.16 Hz",
         "444.wav"},
        {8, "Intervalo escolhido: Sol# a La", "Sol#", "La", "Frequências válidas: 415.30 - 440 Hz",
         "419_30.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        output->ClearRecord();
        OpenWindow();
        ChooseInterval(c.item);
        EXPECT_EQ(Status(), QString::fromUtf8(c.status));
        EXPECT_EQ(Item<QLineEdit>(1017)->text(), QString::fromUtf8(c.lower));
        EXPECT_EQ(Item<QLineEdit>(1018)->text(), QString::fromUtf8(c.upper));
        window->RouteCommand(1015, ControlEvent::Clicked);
        EXPECT_EQ(Status(), QString::fromUtf8(c.allRange));

        Tick(0);
        drawnValue = 1;
        PressCycle();
        ASSERT_TRUE(WaitForBuffers(1));
        PressCycle();
        Click(1007);
        ASSERT_TRUE(WaitForBuffers(2));
        Click(1009);
        ClickFrequency(6);
        ASSERT_TRUE(WaitForBuffers(3));
        EXPECT_EQ(Played(), (std::vector<int>{ValueOf(c.cycleFile), ValueOf("do2.wav"),
                                              ValueOf("do#1.wav")}));
        window.reset();
    }
}

// With La to La# chosen, Do ticked and range 2, the quiz draws Do 1 and Do 2 from the catalogue.
TEST_F(Drill, LaToLaSharpWithDoAtRange2LeavesTheQuizOnTheCatalogue) {
    OpenWindow();
    ChooseInterval(9);
    Tick(0);
    Click(1010);
    for (int value : {0, 1, 2}) {
        drawnValue = value;
        Click(1007);
        ASSERT_TRUE(WaitForBuffers(value + 1));
    }
    EXPECT_EQ(Played(),
              (std::vector<int>{ValueOf("do1.wav"), ValueOf("do2.wav"), ValueOf("do1.wav")}));
}

TEST_F(Drill, ItemWithoutASetChangesNothing) {
    OpenWindow();
    Click(1009);
    const QString status = Status();
    ChooseInterval(0);
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(Item<QLineEdit>(1017)->text(), QStringLiteral("La"));
    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("do1.wav")});
}

// Both abandon an open question; choosing a set leaves Test mode on, "Todas" ends it.
TEST_F(Drill, IntervalChoiceAndAllRangeEndTheQuestion) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool testModeStays;
    };
    const Case cases[] = {
        {"interval set chosen", [this] { ChooseInterval(8); }, true},
        {"all-range button",
         [this] { ASSERT_TRUE(window->RouteCommand(1015, ControlEvent::Clicked)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow();
        Tick(0);
        Click(1007);
        ASSERT_TRUE(WaitForBuffers(1));
        c.act();
        ClickFrequency(0);
        EXPECT_EQ(Status(), kPressStartFirst);
        EXPECT_EQ(Score(), QStringLiteral("0 / 0"));

        Click(1009);
        c.act();
        output->ClearRecord();
        ClickFrequency(6);
        if (c.testModeStays) {
            ASSERT_TRUE(WaitForBuffers(1));
            EXPECT_EQ(Played(), std::vector<int>{ValueOf("do#1.wav")}) << "Test mode goes on";
        } else {
            EXPECT_EQ(Status(), kPressStartFirst);
        }
        window.reset();
    }
}

// Each turn comes 1500 ms after the previous one ended; a second press stops the cycle at its
// next turn, which plays nothing more.
TEST_F(Drill, CycleStopsAtItsNextTurn) {
    OpenWindow();
    Tick(11);
    Click(1009);
    PressCycle();
    ASSERT_TRUE(WaitForBuffers(1)) << "the first turn plays at once";
    ASSERT_TRUE(WaitForBuffers(2)) << "a later turn plays from the timer";
    for (int file : Played()) {
        EXPECT_GE(file, ValueOf("si1.wav"));
        EXPECT_LE(file, ValueOf("si6.wav"));
    }
    ClickFrequency(0);
    EXPECT_EQ(Status(), kPressStartFirst) << "the cycle switched Test mode off";

    PressCycle();
    const std::size_t played = output->Written().size();
    QTest::qWait(4000);
    EXPECT_EQ(output->Written().size(), played);
}

TEST_F(Drill, CycleStartedWithNothingTickedNeverStarts) {
    OpenWindow();
    PressCycle();
    EXPECT_EQ(Status(), QStringLiteral("Escolha pelo menos um tom primeiro!"));
    Tick(11);
    PressCycle();
    PressCycle();
    QTest::qWait(2000);
    EXPECT_TRUE(output->Written().empty());
}

// A turn whose file cannot be opened shows the wave-file box, which runs its own event loop.
// Left open longer than a turn's period, the box must hold the cycle back: no turn starts
// under it, and the next turn comes a whole period after the box was closed. A timer that kept
// running would be overdue by then and put up the next box almost at once.
TEST_F(Drill, AnOpenErrorBoxHoldsTheNextTurnBack) {
    for (int subStep = 1; subStep <= kSubStepCount; ++subStep) {
        const std::string name = CatalogueFileName(ToneIndex(11, subStep));
        ASSERT_TRUE(QFile::remove(waveDir.filePath(QString::fromStdString(name))));
    }
    using Clock = std::chrono::steady_clock;
    int open = 0;
    int mostOpenAtOnce = 0;
    std::vector<Clock::duration> pausesBetweenBoxes;
    Clock::time_point lastClosed{};
    SetMessageBoxHandler([&](QStringView text, QStringView) {
        boxes.push_back(text.toString());
        mostOpenAtOnce = std::max(mostOpenAtOnce, ++open);
        if (lastClosed != Clock::time_point{}) {
            pausesBetweenBoxes.push_back(Clock::now() - lastClosed);
        }
        QTest::qWait(2800);
        lastClosed = Clock::now();
        --open;
    });
    OpenWindow();
    Tick(11);
    PressCycle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() >= 3; }, 60000));
    PressCycle();
    QTest::qWait(2000);

    EXPECT_EQ(mostOpenAtOnce, 1);
    EXPECT_EQ(FirstLines(boxes),
              std::vector<QString>(3, QStringLiteral("Error opening wave files!")))
        << "the stop is honoured at the next turn";
    for (Clock::duration pause : pausesBetweenBoxes) {
        // Only a lower bound, far below the 1500 ms period: a loaded machine delays turns.
        EXPECT_GE(pause, std::chrono::milliseconds(1000));
    }
    EXPECT_TRUE(output->Written().empty());
}

// The cycle draws from the pool as it was when it started: a Start meanwhile, with fewer
// groups ticked, must not shrink the pool the next turn draws from.
TEST_F(Drill, StartDuringTheCycleLeavesTheCyclePoolWhole) {
    OpenWindow();
    for (int group = 0; group < 6; ++group) {
        Tick(group);
    }
    drawnValue = 33; // position 33 of the cycle's 36 tones: Fa 4
    PressCycle();
    ASSERT_TRUE(WaitForBuffers(1));
    for (int group = 1; group < 6; ++group) {
        Tick(group);
    }
    const std::size_t beforeStart = Played().size();
    Click(1007); // Do alone: position 33 % 6 is Do 4
    const int fa4 = ValueOf("fa4.wav");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<int> played = Played();
            return played.size() >= beforeStart + 2 && played.back() == fa4;
        },
        20000))
        << "a turn after the Start plays Fa 4";
    const std::vector<int> played = Played();
    for (std::size_t index = beforeStart; index < played.size(); ++index) {
        EXPECT_TRUE(played[index] == fa4 || played[index] == ValueOf("do4.wav")) << index;
    }
    EXPECT_TRUE(boxes.empty());
    PressCycle();
}

} // namespace
