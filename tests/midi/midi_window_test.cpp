// SPDX-License-Identifier: GPL-3.0-or-later
// Answers from a MIDI keyboard through the real window: a private JACK server on its dummy back
// end, and a MIDI output port of the test's own that plays the keys.
#include "platform/settings/settings_store.h"
#include "tests/support/jack_server.h"
#include "tests/training/sound_fixture.h"
#include "ui/color_button.h"
#include "window/catalogue.h"

#include <RtMidi.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStart = 1007;
constexpr int kTest = 1009;
constexpr int kLa = 9;

// A keyboard: a MIDI output port ("keyboard:out") in the test's JACK server.
class Keyboard {
public:
    explicit Keyboard(const std::string& name = "keyboard") : m_out(RtMidi::UNIX_JACK, name) {
        m_out.openVirtualPort("out");
    }
    static std::string PortName() { return "keyboard:out"; }
    void Play(int note) { Send({0x90, static_cast<unsigned char>(note), 100}); }
    void Send(const std::vector<unsigned char>& bytes) { m_out.sendMessage(&bytes); }

private:
    RtMidiOut m_out;
};

// Rows as the answers make them: without when they were given and how fast.
std::vector<progress::Trial> Answers(std::vector<progress::Trial> rows) {
    for (progress::Trial& row : rows) {
        row.timeMs = 0;
        row.session = 0;
        row.reactionMs = 0;
    }
    return rows;
}

class MidiWindow : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(jack.Start());
        // No question runs out of time.
        answerWait = std::chrono::hours(1);
    }

    QMenu* MidiMenu() const {
        for (QAction* action : window->GetSystemMenu()->actions()) {
            if (action->menu() != nullptr && action->menu()->title() == "MIDI keyboard") {
                return action->menu();
            }
        }
        ADD_FAILURE() << "no MIDI menu";
        return nullptr;
    }
    bool Offers(const std::string& port) const {
        for (QAction* action : MidiMenu()->actions()) {
            if (action->text().toStdString() == port) {
                return true;
            }
        }
        return false;
    }
    // The MIDI menu offers the port once the window listens to it.
    bool WaitForPort(const std::string& port) {
        return QTest::qWaitFor([&] { return Offers(port); }, 20000);
    }
    QAction* Entry(const QString& text) const {
        for (QAction* action : MidiMenu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
    bool WaitForChosen(int group) {
        return QTest::qWaitFor(
            [&] {
                return Item<CColorButton>(kFrequencyButtons[ToneIndex(group, 1)].id)->IsChosen();
            },
            10000);
    }

    CPrivateJackServer jack;
};

struct Outcome {
    std::vector<int> played;
    QString status;
    QString score;
    std::vector<progress::Trial> rows;
    bool operator==(const Outcome&) const = default;
};

// A wrong answer then a right one, keys of two octaves choosing the group and a digit the
// sub-step: the same sounds, words, score and log rows as the computer keyboard's.
TEST_F(MidiWindow, KeysChooseTheGroupAsToneKeysDo) {
    std::vector<Outcome> outcomes;
    for (const bool midi : {false, true}) {
        SCOPED_TRACE(midi ? "by MIDI" : "by keys");
        PrivateDataFolder data;
        OpenWindow();
        std::unique_ptr<Keyboard> keyboard;
        if (midi) {
            keyboard = std::make_unique<Keyboard>();
            ASSERT_TRUE(WaitForPort(Keyboard::PortName()));
        }
        Tick(0);
        Tick(kLa);
        drawnValue = 7; // La2
        Press(Qt::Key_N);
        ASSERT_TRUE(WaitForBuffers(1));
        for (const auto& [note, digit, buffers] :
             {std::tuple{57, Qt::Key_1, 3u}, std::tuple{81, Qt::Key_2, 3u}}) {
            Press(Qt::Key_Backspace);
            if (midi) {
                keyboard->Play(note);
                ASSERT_TRUE(WaitForChosen(kLa));
            } else {
                Press(Qt::Key_H);
            }
            Press(digit);
            ASSERT_TRUE(WaitForBuffers(buffers));
        }
        SettleRows();
        outcomes.push_back({Played(), Status(), Score(), Answers(LoggedRows(data.LogPath()))});
        window.reset();
        output = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
    }
    EXPECT_EQ(outcomes[1].played, outcomes[0].played);
    EXPECT_EQ(outcomes[1].status, outcomes[0].status);
    // A wrong first answer, then the right one: no first answer right of one question, one
    // retry right of one.
    EXPECT_EQ(outcomes[1].score, QStringLiteral("0 / 1 (1 / 1)"));
    EXPECT_EQ(outcomes[1].score, outcomes[0].score);
    ASSERT_EQ(outcomes[1].rows.size(), 2u);
    EXPECT_EQ(outcomes[1].rows, outcomes[0].rows);
}

// The course's first level asks La1 alone: a La of any octave answers at once, and is kept as
// the same answer by keys is.
TEST_F(MidiWindow, AKeyAnswersAtOnceWhereThePoolHoldsOneToneOfItsGroup) {
    std::vector<Outcome> outcomes;
    for (const bool midi : {false, true}) {
        SCOPED_TRACE(midi ? "by MIDI" : "by keys");
        PrivateDataFolder data;
        WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nCourse=on\n");
        OpenWindow();
        std::unique_ptr<Keyboard> keyboard;
        if (midi) {
            keyboard = std::make_unique<Keyboard>();
            ASSERT_TRUE(WaitForPort(Keyboard::PortName()));
        }
        Press(Qt::Key_N);
        ASSERT_TRUE(WaitForBuffers(1));
        if (midi) {
            // Running status: a note-off by velocity 0, then the La.
            keyboard->Send({0x90, 60, 0});
            keyboard->Play(33);
        } else {
            AnswerByKeys(ToneIndex(kLa, 1));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return Score() == "1 / 1"; }, 10000));
        SettleRows();
        const std::vector<progress::Trial> rows = LoggedRows(data.LogPath());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_GE(rows[0].reactionMs, 0);
        outcomes.push_back({Played(), Status(), Score(), Answers(rows)});
        window.reset();
        output = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
    }
    EXPECT_EQ(outcomes[1], outcomes[0]);
    EXPECT_TRUE(outcomes[1].rows[0].correct);
}

// A keyboard plugged in after the trainer started is heard; in Test mode a key plays its own
// tone (its group's first sub-step) at once. Unplugged, it is let go with one word.
TEST_F(MidiWindow, AKeyboardPluggedInLateIsHeardAndOneUnpluggedLetGo) {
    OpenWindow();
    Click(kTest);
    QTest::qWait(1500);
    auto keyboard = std::make_unique<Keyboard>();
    ASSERT_TRUE(WaitForPort(Keyboard::PortName()));
    keyboard->Play(62); // Re
    ASSERT_TRUE(WaitForBuffers(1));
    keyboard->Play(71); // Si
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{ToneIndex(2, 1) + 1, ToneIndex(11, 1) + 1}));

    keyboard.reset();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Status() == "The MIDI input keyboard:out is gone."; }, 10000));
    EXPECT_FALSE(Offers(Keyboard::PortName()));
}

// One input chosen in the settings: the other keyboard is not heard, the chosen one is; the
// menu shows the choice and keeps a new one in the settings. The course's first question (La1
// alone) counts a La at once.
TEST_F(MidiWindow, OneInputChosenIsTheOnlyOneHeard) {
    WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() +
                  "\"\nCourse=on\nMidiInput=port:other:out\n");
    PrivateDataFolder data;
    Keyboard keyboard;
    Keyboard other("other");
    OpenWindow();
    ASSERT_TRUE(WaitForPort("keyboard:out"));
    ASSERT_TRUE(WaitForPort("other:out"));
    EXPECT_TRUE(Entry("other:out")->isChecked());
    Press(Qt::Key_N);
    ASSERT_TRUE(WaitForBuffers(1));
    // The test's own input on the keyboard's port: once it has the note, so has every input
    // connected to that port, in the same period of the server, before the other's notes.
    RtMidiIn probe(RtMidi::UNIX_JACK, "probe");
    for (unsigned port = 0; port < probe.getPortCount(); ++port) {
        if (probe.getPortName(port) == "keyboard:out") {
            probe.openPort(port);
        }
    }
    keyboard.Play(69);
    std::vector<unsigned char> heard;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            probe.getMessage(&heard);
            return !heard.empty();
        },
        10000));
    other.Play(60);
    ASSERT_TRUE(WaitForChosen(0));
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    other.Play(45);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Score() == "1 / 1"; }, 10000));

    Entry("No MIDI input")->trigger();
    CSettingsStore settings;
    ASSERT_TRUE(settings.OpenKey());
    EXPECT_EQ(settings.QueryValue("MidiInput", 64), "off");
    EXPECT_TRUE(Entry("No MIDI input")->isChecked());
}

// A JACK server that ends takes its ports with it, told once; one started again is heard.
TEST_F(MidiWindow, AServerThatEndsIsLetGoAndOneStartedAgainHeard) {
    OpenWindow();
    Click(kTest);
    {
        Keyboard keyboard;
        ASSERT_TRUE(WaitForPort(Keyboard::PortName()));
        jack.Stop();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Status() == "The MIDI input keyboard:out is gone."; }, 10000));
    }
    EXPECT_FALSE(Offers(Keyboard::PortName()));
    ASSERT_TRUE(jack.Start());
    Keyboard keyboard;
    ASSERT_TRUE(WaitForPort(Keyboard::PortName()));
    keyboard.Play(64);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), (std::vector<int>{ToneIndex(4, 1) + 1}));
}

} // namespace
