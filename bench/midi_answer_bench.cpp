// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI key's answer beside a computer key's, through the real window: from the key sent (a
// note-on into a private JACK server on its dummy back end, 64-frame periods) or pressed (the
// digit after a tone key) to the answer handled, seen as the score shown. The questions are the
// course's first (La1 alone), which a La answers at once; each window takes 20 answers, within
// the course's first round, which shows the score after each. The MIDI path includes at most one
// JACK period (1.45 ms) before the event reaches the program.
//
//     bench/midi_answer_bench
#include "tests/support/jack_server.h"
#include "tests/training/sound_fixture.h"

#include <RtMidi.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindows = 5;
constexpr int kAnswersPerWindow = 20;
constexpr int kPeriodFrames = 64;

class MidiAnswerBench : public SoundTest {
protected:
    bool Offers(const std::string& port) const {
        for (QAction* entry : window->GetSystemMenu()->actions()) {
            if (entry->menu() == nullptr || entry->menu()->title() != "MIDI keyboard") {
                continue;
            }
            for (QAction* action : entry->menu()->actions()) {
                if (action->text().toStdString() == port) {
                    return true;
                }
            }
        }
        return false;
    }
    // From the key to the score changed, in microseconds.
    double Time(const std::function<void()>& key) {
        const QString before = Score();
        const auto start = Clock::now();
        key();
        while (Score() == before) {
            QCoreApplication::processEvents();
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    static void Report(const char* what, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        std::printf("%-28s median %8.1f us   90th %8.1f us   max %8.1f us\n", what,
                    times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    }

    CPrivateJackServer jack;
};

TEST_F(MidiAnswerBench, KeyToAnswer) {
    ASSERT_TRUE(jack.Start(kPeriodFrames));
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "keyboard");
    keyboard.openVirtualPort("out");
    const std::vector<unsigned char> la{0x90, 69, 100};
    std::vector<double> midi;
    std::vector<double> keys;
    for (int run = 0; run < kWindows; ++run) {
        for (const bool byMidi : {true, false}) {
            PrivateDataFolder data;
            WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nCourse=on\n");
            OpenWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return Offers("keyboard:out"); }, 20000));
            for (int answer = 0; answer < kAnswersPerWindow; ++answer) {
                Press(Qt::Key_N);
                if (byMidi) {
                    midi.push_back(Time([&] { keyboard.sendMessage(&la); }));
                } else {
                    Press(Qt::Key_H);
                    keys.push_back(Time([&] { Press(Qt::Key_1); }));
                }
            }
            window.reset();
        }
    }
    std::printf("%zu answers each, JACK period %d frames at 44100 Hz\n", midi.size(),
                kPeriodFrames);
    Report("MIDI note-on to answer", midi);
    Report("computer key to answer", keys);
}

} // namespace
