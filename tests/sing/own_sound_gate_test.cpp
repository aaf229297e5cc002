// SPDX-License-Identifier: GPL-3.0-or-later
// The gate that keeps the trainer's own sound from being taken as sung, on a clock of the test's.
#include "core/sing/own_sound_gate.h"

#include <gtest/gtest.h>

namespace {

using sing::COwnSoundGate;
using namespace std::chrono_literals;

// What happens to the player, and whether the input is ignored right after.
struct Step {
    std::chrono::milliseconds at;
    enum { Look, Ask, TakenUp } event;
    bool sounding;
    bool closed;
};

TEST(OwnSoundGate, ClosedFromTheAskUntilATailAfterTheSoundEnds) {
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing played", {{0ms, Step::Look, false, false}, {5000ms, Step::Look, false, false}}},
        {"a sound: asked, taken up, playing, ended",
         {{0ms, Step::Look, false, false},
          {100ms, Step::Ask, false, true},
          {300ms, Step::Look, false, true}, // waiting for the player, which has not started
          {320ms, Step::TakenUp, false, true},
          {340ms, Step::Look, true, true},
          {2000ms, Step::Look, true, true},
          {2040ms, Step::Look, false, true}, // ended: the tail runs from the last look busy
          {2399ms, Step::Look, false, true},
          {2400ms, Step::Look, false, false}}},
        {"taken up before the player starts: the tail bridges the gap",
         {{0ms, Step::Ask, false, true},
          {10ms, Step::TakenUp, false, true},
          {50ms, Step::Look, false, true},
          {90ms, Step::Look, true, true},
          {480ms, Step::Look, false, true},
          {1000ms, Step::Look, false, false}}},
        {"refused by the output: open after the tail",
         {{0ms, Step::Ask, false, true},
          {30ms, Step::TakenUp, false, true},
          {400ms, Step::Look, false, false}}},
        {"a play never taken up (a newer one took its place) holds it only so long",
         {{0ms, Step::Ask, false, true},
          {8000ms, Step::Look, false, true},
          {8001ms, Step::Look, false, true},
          {8400ms, Step::Look, false, false}}},
        {"a sound heard while nothing was asked (another's quiz tone) closes it too",
         {{0ms, Step::Look, true, true},
          {200ms, Step::Look, false, true},
          {600ms, Step::Look, false, false}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        COwnSoundGate gate;
        const COwnSoundGate::Clock::time_point start{};
        for (const Step& step : test.steps) {
            SCOPED_TRACE(step.at.count());
            const auto now = start + step.at;
            if (step.event == Step::Ask) {
                gate.PlayAsked(now);
            } else if (step.event == Step::TakenUp) {
                gate.PlayTakenUp();
            }
            EXPECT_EQ(gate.Closed(step.sounding, now), step.closed);
        }
    }
}

} // namespace
