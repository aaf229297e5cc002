// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/own_sound_gate.h"

namespace sing {

// Holds the gate closed from the asking for a sound until kTail after the last moment known to be
// busy, with one lock over both times.
void COwnSoundGate::PlayAsked(Clock::time_point now) {
    std::lock_guard lock(m_lock);
    m_asked = now;
    m_lastBusy = now;
}

void COwnSoundGate::PlayTakenUp() {
    std::lock_guard lock(m_lock);
    m_asked.reset();
}

bool COwnSoundGate::Closed(bool playerSounding, Clock::time_point now) {
    std::lock_guard lock(m_lock);
    if (m_asked && now - *m_asked > kLongestWait) {
        m_asked.reset();
    }
    if (m_asked || playerSounding) {
        // Moved on at each closed answer, so the tail counts from the last call that found the
        // gate busy.
        m_lastBusy = now;
        return true;
    }
    return m_lastBusy && now - *m_lastBusy < kTail;
}

} // namespace sing
