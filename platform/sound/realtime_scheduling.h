// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pthread.h>
#include <sched.h>

// Real-time scheduling for the threads that move sound, so that a busy machine does not wake
// them late: the lowest round-robin priority, above every ordinary thread and below a sound
// server's own. The system grants it to root and to users whose RLIMIT_RTPRIO allows it;
// elsewhere a thread stays as it was, and sound plays as before.
inline constexpr int kSoundThreadPriority = 1;

// Asks real-time scheduling for the calling thread; whether it was granted.
inline bool RaiseToRealTimeScheduling() {
    sched_param param{};
    param.sched_priority = kSoundThreadPriority;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}

// Real-time scheduling for the calling thread while this lives, when `wanted`, then what it
// had before. Threads started meanwhile (a sound library's own, started while a stream opens)
// inherit it.
class CRealTimeSchedulingWhile {
public:
    explicit CRealTimeSchedulingWhile(bool wanted) {
        m_saved = wanted && pthread_getschedparam(pthread_self(), &m_policy, &m_param) == 0;
        m_granted = m_saved && RaiseToRealTimeScheduling();
    }
    ~CRealTimeSchedulingWhile() {
        if (m_granted) {
            pthread_setschedparam(pthread_self(), m_policy, &m_param);
        }
    }
    CRealTimeSchedulingWhile(const CRealTimeSchedulingWhile&) = delete;
    CRealTimeSchedulingWhile& operator=(const CRealTimeSchedulingWhile&) = delete;

    bool Granted() const { return m_granted; }

private:
    bool m_saved = false;
    bool m_granted = false;
    int m_policy = SCHED_OTHER;
    sched_param m_param{};
};
