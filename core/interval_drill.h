// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quiz_session.h"
#include "core/tone_vocabulary.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The interval drill without its window: its own table of file names (the catalogue's, with
// an interval set's seven recordings in place of the first seven tones once one is chosen) and
// the cycle, which plays a tone drawn from the ticked groups at every turn until asked to stop.
class CIntervalDrill {
public:
    static constexpr int kSetSize = 7;

    explicit CIntervalDrill(PoolDraw draw);

    // Puts the interval recordings kIntervalFiles[first .. first + 6] in place of tones 0..6.
    void UseIntervalSet(int firstIntervalFile);
    const std::string& FileName(int toneIndex) const { return m_fileNames[toneIndex]; }

    // The tone's recording when the drill plays in `octave`, and the octave it sounds in: an
    // interval recording exists in the catalogue's octave alone and sounds there.
    struct Recording {
        std::string fileName;
        int octave;
    };
    Recording RecordingIn(int octave, int toneIndex) const;

    enum class Press { Started, NothingTicked, StopAsked, Ignored };
    // The first press starts the cycle on every sub-step of the ticked groups (with nothing
    // ticked it only says so); the second asks it to stop at its next turn; later presses
    // change nothing. A second cycle never starts.
    Press PressCycle(const TickedGroups& ticked);
    // The tone of this turn; nothing once a stop has been asked for.
    std::optional<int> NextTurn();

private:
    PoolDraw m_draw;
    std::array<std::string, kToneCount> m_fileNames;
    bool m_running = false;
    bool m_stopAsked = false;
    // The pool as it was when the cycle started: a Start meanwhile does not change it.
    std::vector<int> m_pool;
};
