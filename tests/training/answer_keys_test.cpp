// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_fixture.h"
#include "ui/color_button.h"
#include "window/catalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

constexpr int kStart = 1007;
constexpr int kTest = 1009;
constexpr int kStatusLine = 1008;
constexpr int kIntervalCombo = 1021;

const QString kRight = QStringLiteral("Right! Press \"Start\" to hear a new frequency...");
const QString kPressStartFirst = QStringLiteral("Press \"Start\" first!");

class AnswerKeys : public SoundTest {
protected:
    std::vector<int> ChosenButtons() {
        std::vector<int> chosen;
        for (int index = 0; index < kToneCount; ++index) {
            if (Item<CColorButton>(kFrequencyButtons[index].id)->IsChosen()) {
                chosen.push_back(index);
            }
        }
        return chosen;
    }
};

struct Step {
    enum Kind { Start, TestMode, Answer } kind;
    int tone = -1;
    std::size_t buffersAfter = 0; // buffers the output has received once the step has sounded
};

struct Outcome {
    std::vector<int> played;
    QString status;
    QString score;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << "played";
    for (int value : outcome.played) {
        *os << ' ' << value;
    }
    *os << ", status \"" << outcome.status.toStdString() << "\", score "
        << outcome.score.toStdString();
}

// The same answers given by clicks and by keys (with the focus on the interval list, which
// would take letters for itself) sound, say and count the same.
TEST_F(AnswerKeys, KeysAnswerAsClicksDo) {
    struct Case {
        const char* what;
        std::vector<int> groups;
        int draw;
        std::vector<Step> steps;
        Outcome expected;
    };
    const Case cases[] = {
        {"right at once",
         {0, 9},
         7,
         {{Step::Start, -1, 1}, {Step::Answer, 55, 1}},
         {{56}, kRight, QStringLiteral("1 / 1")}},
        {"wrong, then right",
         {4},
         2,
         {{Step::Start, -1, 1}, {Step::Answer, 24, 3}, {Step::Answer, 26, 3}},
         {{27, 25, 27}, kRight, QStringLiteral("0 / 1 (1 / 1)")}},
        {"Test mode plays what is chosen",
         {},
         0,
         {{Step::TestMode, -1, 0}, {Step::Answer, 10, 1}, {Step::Answer, 71, 2}},
         {{11, 72}, QStringLiteral("Test mode: Choose a frequency"), QStringLiteral("0 / 0")}},
        {"before Start",
         {2},
         0,
         {{Step::Answer, 13, 0}},
         {{}, kPressStartFirst, QStringLiteral("0 / 0")}},
    };
    for (const Case& c : cases) {
        for (const bool keys : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keys ? " by keys" : " by clicks"));
            output = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
            OpenWindow();
            for (int group : c.groups) {
                Tick(group);
            }
            drawnValue = c.draw;
            if (keys) {
                Item<QComboBox>(kIntervalCombo)->setFocus();
            }
            for (const Step& step : c.steps) {
                switch (step.kind) {
                case Step::Start:
                    keys ? Press(Qt::Key_N) : Click(kStart);
                    break;
                case Step::TestMode:
                    Click(kTest);
                    if (keys) {
                        Item<QComboBox>(kIntervalCombo)->setFocus();
                    }
                    break;
                case Step::Answer:
                    keys ? AnswerByKeys(step.tone) : ClickFrequency(step.tone);
                    break;
                }
                ASSERT_TRUE(WaitForBuffers(step.buffersAfter));
            }
            QTest::qWait(50);
            EXPECT_EQ((Outcome{Played(), Status(), Score()}), c.expected);
            window.reset();
        }
    }
}

// A tone key marks its group's six buttons; another moves the mark; Backspace drops it, after
// which a digit answers nothing.
TEST_F(AnswerKeys, ToneKeysChooseAGroupAndBackspaceDropsIt) {
    OpenWindow();
    Tick(0);
    Press(Qt::Key_H);
    EXPECT_EQ(ChosenButtons(), (std::vector<int>{54, 55, 56, 57, 58, 59}));
    Press(Qt::Key_W);
    EXPECT_EQ(ChosenButtons(), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    Press(Qt::Key_Backspace);
    EXPECT_TRUE(ChosenButtons().empty());
    Press(Qt::Key_N);
    ASSERT_TRUE(WaitForBuffers(1));
    Press(Qt::Key_1);
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
}

// Every digit after every tone key: 1-6 press that group's button of the sub-step, 0 and 7-9
// press none. In Test mode each button pressed sounds, so what is heard are the buttons pressed.
TEST_F(AnswerKeys, OnlyOneToSixAnswerAfterEachToneKey) {
    struct ToneKey {
        Qt::Key key;
        int group;
    };
    const ToneKey toneKeys[] = {
        {Qt::Key_A, 0}, {Qt::Key_W, 1}, {Qt::Key_S, 2},  {Qt::Key_E, 3},
        {Qt::Key_D, 4}, {Qt::Key_F, 5}, {Qt::Key_T, 6},  {Qt::Key_G, 7},
        {Qt::Key_Y, 8}, {Qt::Key_H, 9}, {Qt::Key_U, 10}, {Qt::Key_J, 11},
    };
    OpenWindow();
    Click(kTest);
    Item<QComboBox>(kIntervalCombo)->setFocus();
    std::vector<int> pressed;
    for (int index = 0; index < kToneCount; ++index) {
        QObject::connect(Item<CColorButton>(kFrequencyButtons[index].id), &QPushButton::clicked,
                         [&pressed, index] { pressed.push_back(index); });
    }
    std::vector<int> expected;
    for (const ToneKey& toneKey : toneKeys) {
        Press(toneKey.key);
        for (int digit = 0; digit <= 9; ++digit) {
            SCOPED_TRACE("group " + std::to_string(toneKey.group) + ", digit " +
                         std::to_string(digit));
            Press(static_cast<Qt::Key>(Qt::Key_0 + digit));
            if (digit >= 1 && digit <= kSubStepCount) {
                expected.push_back(ToneIndex(toneKey.group, digit));
                // Heard before the next press, which would cut it off.
                ASSERT_TRUE(WaitForBuffers(expected.size()));
            }
            ASSERT_EQ(pressed, expected);
        }
    }
    std::vector<int> heard;
    for (const int tone : expected) {
        heard.push_back(tone + 1);
    }
    EXPECT_EQ(Played(), heard);
}

// The keypad's digits answer as the top row's do; a digit held with Shift, Ctrl or Alt is
// another key (a sign, a shortcut) and answers nothing.
TEST_F(AnswerKeys, KeypadDigitsAnswerAndModifiedDigitsDoNot) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        int digit;
        bool answers;
    };
    const Case cases[] = {
        {"keypad 1", Qt::KeypadModifier, 1, true},  {"keypad 6", Qt::KeypadModifier, 6, true},
        {"keypad 0", Qt::KeypadModifier, 0, false}, {"keypad 7", Qt::KeypadModifier, 7, false},
        {"Shift+2", Qt::ShiftModifier, 2, false},   {"Ctrl+3", Qt::ControlModifier, 3, false},
        {"Alt+4", Qt::AltModifier, 4, false},
    };
    OpenWindow();
    Click(kTest);
    std::vector<int> pressed;
    for (int index = 0; index < kToneCount; ++index) {
        QObject::connect(Item<CColorButton>(kFrequencyButtons[index].id), &QPushButton::clicked,
                         [&pressed, index] { pressed.push_back(index); });
    }
    std::vector<int> expected;
    Press(Qt::Key_H);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Press(static_cast<Qt::Key>(Qt::Key_0 + each.digit), each.modifiers);
        if (each.answers) {
            expected.push_back(ToneIndex(9, each.digit));
            ASSERT_TRUE(WaitForBuffers(expected.size()));
        }
        ASSERT_EQ(pressed, expected);
    }
}

// A held key answers once: its repeats answer nothing, whether the display marks them as repeats
// or, as an X server with detectable auto-repeat does, sends presses without releases between
// them. Released and pressed again, it answers again.
TEST_F(AnswerKeys, AHeldKeyAnswersOnce) {
    OpenWindow();
    Click(kTest);
    std::vector<int> pressed;
    for (int index = 0; index < kToneCount; ++index) {
        QObject::connect(Item<CColorButton>(kFrequencyButtons[index].id), &QPushButton::clicked,
                         [&pressed, index] { pressed.push_back(index); });
    }
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(window.get());
    Press(Qt::Key_A);
    QTest::sendKeyEvent(QTest::KeyAction::Press, focus, Qt::Key_1, '1', Qt::NoModifier);
    ASSERT_EQ(pressed, std::vector<int>{0});
    ASSERT_TRUE(WaitForBuffers(1));
    for (const bool marked : {true, false, true, false}) {
        SCOPED_TRACE(marked ? "marked as a repeat" : "a press without a release");
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), marked);
        QApplication::sendEvent(focus, &repeat);
        EXPECT_EQ(pressed, std::vector<int>{0});
    }
    QTest::sendKeyEvent(QTest::KeyAction::Release, focus, Qt::Key_1, '1', Qt::NoModifier);
    Press(Qt::Key_1);
    EXPECT_EQ(pressed, (std::vector<int>{0, 0}));
    ASSERT_TRUE(WaitForBuffers(2));
}

// R sounds the question again without answering it; without a question it says to start.
TEST_F(AnswerKeys, ReplayPlaysTheQuestionAgainUncounted) {
    OpenWindow();
    Press(Qt::Key_R);
    EXPECT_EQ(Status(), kPressStartFirst);
    Tick(7);
    drawnValue = 4;
    Press(Qt::Key_N);
    ASSERT_TRUE(WaitForBuffers(1));
    Press(Qt::Key_R);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{47, 47}));
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    AnswerByKeys(46);
    EXPECT_EQ(Status(), kRight);
    EXPECT_EQ(Score(), QStringLiteral("1 / 1"));
}

// Letters and digits typed into the status line are text there, not answers; Escape still
// closes the window.
TEST_F(AnswerKeys, StatusLineTakesTypingAndEscapeKeepsItsMeaning) {
    OpenWindow();
    Tick(0);
    Click(kStart);
    ASSERT_TRUE(WaitForBuffers(1));
    auto* status = Item<QLineEdit>(kStatusLine);
    status->setFocus();
    status->clear();
    QTest::keyClicks(status, QStringLiteral("a1n"));
    EXPECT_EQ(status->text(), QStringLiteral("a1n"));
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    EXPECT_EQ(output->Written().size(), 1u);
    EXPECT_TRUE(ChosenButtons().empty());

    Item<QComboBox>(kIntervalCombo)->setFocus();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

} // namespace
