// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <mutex>
#include <optional>

namespace sing {

// Whether what the input hears may be taken as the singer's: not while the trainer's own sound
// is on its way or playing, since a microphone hears the loudspeaker, nor for a tail after it
// (the output's and the input's latency, and the room's echo). The player tells when a sound is
// asked for and when it has been taken up (opened, or refused); whether it still sounds is
// looked at each time the gate is asked. Any thread may use it.
class COwnSoundGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kTail = std::chrono::milliseconds(400);
    // A sound asked for whose player never says it took it up (a newer one took its place)
    // holds the gate no longer than this: longer than a play waits for the log.
    static constexpr Clock::duration kLongestWait = std::chrono::seconds(8);

    void PlayAsked(Clock::time_point now);
    void PlayTakenUp();
    // Whether the input heard at `now` is to be ignored, the player sounding or not.
    bool Closed(bool playerSounding, Clock::time_point now);

private:
    std::mutex m_lock; // guards what follows
    std::optional<Clock::time_point> m_asked;
    std::optional<Clock::time_point> m_lastBusy;
};

} // namespace sing
