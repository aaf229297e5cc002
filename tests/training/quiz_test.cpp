// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/trainer_window.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Drives the training window by control id and checks its status line and score after each click.
// Ticked groups and a range make a pool of tones, Start draws a position in it, and the tests fix
// that position through drawnValue, so the right answer is known beforehand. Tones are numbered
// group * 6 + sub-step - 1. The fixture also records pool sizes in drawSizes and pauses in waits,
// which show whether a click drew a question or began a wait.
const QString kGuess = QStringLiteral("Guess the frequency:");
const QString kChooseTone = QStringLiteral("Choose at least one tone first!");
const QString kPressStartFirst = QStringLiteral("Press \"Start\" first!");
// Shown when test mode is switched off, whereas kPressStartFirst answers a frequency button
// pressed while no question is open.
const QString kPressStart = QStringLiteral("Press \"Start\" button");
const QString kRight = QStringLiteral("Right! Press \"Start\" to hear a new frequency...");
// The text fits one pair alone: index 5 chosen (C 6) against target index 3 (C 4), hence 2
// sub-steps lower.
const QString kWrongChosen = QStringLiteral("Wrong! You chose C 6; the tone asked is C 4, 2 "
                                            "sub-steps lower. Listen to your choice, then to the "
                                            "same question again...");
const QString kWrongThenNew = QStringLiteral("The same question again: listen and answer...");
const QString kTestMode = QStringLiteral("Test mode: Choose a frequency");

class Quiz : public TrainerWindowTest {
protected:
    // Ticks the groups, sets the range with its button, and starts a question whose draw
    // yields `value`.
    void StartQuestion(std::initializer_list<int> groups, int range, int value) {
        for (int group : groups) {
            Tick(group);
        }
        // Range must be 2 to 6, giving ids 1010 to 1014; a range of 1 would hit 1009, the test
        // mode button. The window must already be open.
        Click(1008 + range);
        // Set before Start is clicked, because the draw happens during that click.
        drawnValue = value;
        Click(1007);
    }
};

TEST_F(Quiz, FrequencyButtonBeforeStart) {
    OpenWindow();
    ClickFrequency(10);
    EXPECT_EQ(Status(), kPressStartFirst);
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    EXPECT_TRUE(waits.empty());
}

// The pool holds sub-steps 1..range of every ticked group in chromatic order; the drawn position
// picks the target, which only the target's button answers right.
TEST_F(Quiz, DrawnPositionPicksThePoolEntry) {
    struct Case {
        const char* what;
        std::vector<int> groups;
        int range;
        int value;
        int target;
    };
    std::vector<int> allGroups;
    for (int group = 0; group < kToneGroupCount; ++group) {
        allGroups.push_back(group);
    }
    // With groups 0 and 9 and range 2 the pool is 0, 1, 54, 55, so value 2 gives 9 * 6 + 0 = 54.
    // Group 3 with range 3 holds 18, 19, 20, so value 2 gives 20.
    const Case cases[] = {
        {"Do and La, range 2: first entry", {0, 9}, 2, 0, 0},
        {"Do and La, range 2: second entry", {0, 9}, 2, 1, 1},
        {"Do and La, range 2: third entry is La 1", {0, 9}, 2, 2, 54},
        {"Do and La, range 2: fourth entry is La 2", {0, 9}, 2, 3, 55},
        {"only Si, range 6", {11}, 6, 0, 66},
        {"only Si, range 6: last", {11}, 6, 5, 71},
        {"all groups, range 6: in order", allGroups, 6, 30, 30},
        {"all groups, range 6: last", allGroups, 6, 71, 71},
        {"Re# with range 3", {3}, 3, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow();
        for (int group : c.groups) {
            Tick(group);
        }
        Click(1008 + c.range);
        drawnValue = c.value;
        Click(1007);
        EXPECT_EQ(Status(), kGuess);
        ClickFrequency(c.target);
        EXPECT_EQ(Status(), kRight);
        EXPECT_EQ(Score(), QStringLiteral("1 / 1"));
        // Every case expects a score of 1 / 1, so the window and its count must not carry over to
        // the next one.
        window.reset();
    }
}

// Every Start draws afresh over the pool as it is then.
TEST_F(Quiz, EveryStartDrawsOverTheCurrentPool) {
    OpenWindow();
    Tick(4);
    Click(1007);
    Click(1007);
    Click(1010);
    Tick(7);
    Click(1007);
    // No range button was clicked before the first two draws, so one group gives the starting
    // range's 6 entries. Button 1010 then sets range 2, and two groups give 2 * 2 = 4.
    EXPECT_EQ(drawSizes, (std::vector<int>{6, 6, 4}));
}

TEST_F(Quiz, StartWithNothingTickedOpensNoQuestionAndEndsTestMode) {
    OpenWindow();
    Click(1009);
    EXPECT_EQ(Status(), kTestMode);
    Click(1007);
    EXPECT_EQ(Status(), kChooseTone);
    // An empty pool has no position to pick, so Start must stop before asking for a draw.
    EXPECT_TRUE(drawSizes.empty());
    ClickFrequency(0);
    EXPECT_EQ(Status(), kPressStartFirst) << "Test mode is off and no question is open";
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
}

TEST_F(Quiz, WrongThenRightGuess) {
    OpenWindow();
    StartQuestion({0}, 6, 3);
    ClickFrequency(5);
    EXPECT_EQ(Status(), kWrongChosen);
    EXPECT_EQ(Score(), QStringLiteral("0 / 1"));
    ASSERT_TRUE(WaitForPauseEnds());
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1500)});
    // The verdict has to stay readable for the whole pause; the invitation to answer again
    // replaces it afterwards.
    EXPECT_EQ(statusDuringWaits, std::vector<QString>{kWrongChosen});
    EXPECT_EQ(Status(), kWrongThenNew);
    EXPECT_EQ(Score(), QStringLiteral("0 / 1"));
    ClickFrequency(3);
    EXPECT_EQ(Status(), kRight);
    // The first guess stays counted as wrong; the right answer to the repeated question goes into
    // the bracketed count instead.
    EXPECT_EQ(Score(), QStringLiteral("0 / 1 (1 / 1)")) << "the retry apart";
}

TEST_F(Quiz, AnsweredQuestionIgnoresButtonsUntilStart) {
    OpenWindow();
    StartQuestion({7}, 6, 0);
    ClickFrequency(42);
    ASSERT_EQ(Status(), kRight);
    // Covers the right button again, its neighbour and a tone outside the pool; none may add to
    // the score.
    for (int index : {42, 43, 0}) {
        ClickFrequency(index);
        EXPECT_EQ(Status(), kRight);
        EXPECT_EQ(Score(), QStringLiteral("1 / 1"));
    }
    EXPECT_TRUE(waits.empty());
    drawnValue = 1;
    Click(1007);
    EXPECT_EQ(Status(), kGuess);
    ClickFrequency(43);
    EXPECT_EQ(Score(), QStringLiteral("2 / 2"));
}

TEST_F(Quiz, TestModeDuringAQuestionKeepsItsTarget) {
    OpenWindow();
    StartQuestion({2}, 6, 4);
    Click(1009);
    EXPECT_EQ(Status(), kTestMode);
    // The target is 2 * 6 + 4 = 16, so this tries a wrong tone and then the right one; in test
    // mode neither counts as an answer.
    ClickFrequency(70);
    ClickFrequency(16);
    EXPECT_EQ(Status(), kTestMode) << "Test mode leaves the status line alone";
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    Click(1009);
    EXPECT_EQ(Status(), kPressStart);
    // The status now asks for Start, yet the question opened earlier still accepts its answer.
    ClickFrequency(16);
    EXPECT_EQ(Status(), kRight);
    EXPECT_EQ(Score(), QStringLiteral("1 / 1"));
}

TEST_F(Quiz, RangeButtonsShowTheirTextAndEndTheQuestion) {
    OpenWindow();
    StartQuestion({0}, 6, 0);
    for (int range = 2; range <= 6; ++range) {
        Click(1008 + range);
        EXPECT_EQ(Status(), QStringLiteral("Valid frequencies: 1 to %1").arg(range));
    }
    ClickFrequency(0);
    EXPECT_EQ(Status(), kPressStartFirst);
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
}

TEST_F(Quiz, RangeButtonEndsTestMode) {
    OpenWindow();
    Tick(0);
    Click(1009);
    // Sets range 3. Were test mode still on, the next frequency click would leave the range text
    // standing instead of asking for Start.
    Click(1011);
    ClickFrequency(0);
    EXPECT_EQ(Status(), kPressStartFirst);
}

// Each button reports its own tone index: the ids are not in tone order.
TEST_F(Quiz, ButtonIdsAnswerForTheirToneIndex) {
    struct Case {
        int id;
        int group;
        int subStep;
    };
    for (const Case& c : std::initializer_list<Case>{{1006, 1, 1},
                                                     {1019, 1, 2},
                                                     {1024, 1, 6},
                                                     {1086, 4, 1},
                                                     {1091, 4, 6},
                                                     {1044, 5, 1},
                                                     {1068, 9, 1},
                                                     {1085, 11, 6}}) {
        SCOPED_TRACE(c.id);
        OpenWindow();
        // With one group and range 6, the drawn position is the sub-step less one: id 1091 needs
        // position 5, tone index 4 * 6 + 5 = 29.
        StartQuestion({c.group}, 6, c.subStep - 1);
        // Clicks the control id itself, since ClickFrequency takes a tone index and the pairing of
        // the two is what is checked.
        Click(c.id);
        EXPECT_EQ(Status(), kRight);
        window.reset();
    }
}

// The status line takes typing like any edit box, but nothing reacts to it: the open question
// keeps its target and the score, and the next message replaces the whole line.
TEST_F(Quiz, TypingIntoTheStatusLineChangesNothing) {
    OpenWindow();
    StartQuestion({0}, 6, 2);
    QWidget* statusLine = window->GetDlgItem(1008);
    Click(1008);
    // Moves the cursor to the end so the letters are appended, as the comparison below expects.
    QTest::keyClick(statusLine, Qt::Key_End);
    QTest::keyClicks(statusLine, "abc");
    ASSERT_EQ(Status(), kGuess + QStringLiteral("abc")) << "the typing did not reach the line";
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));

    ClickFrequency(2);
    EXPECT_EQ(Status(), kRight);
    EXPECT_EQ(Score(), QStringLiteral("1 / 1"));
}

} // namespace
