// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/late_sound_output.h"

#include <utility>

// Simulates a sound output whose buffers return late. Write collects buffer pointers in m_held;
// Reset moves them to a thread that sleeps and then hands them back one by one, while Close hands
// back what is held on the calling thread. m_lock guards the shared state but is released before
// callbacks run. m_handBack has no such guard, so Reset, Close and destruction must not overlap,
// nor run inside a late callback, where the thread would join itself.
CLateSoundOutput::CLateSoundOutput(std::chrono::milliseconds handBackDelay)
    : m_delay(handBackDelay) {}

CLateSoundOutput::~CLateSoundOutput() {
    JoinHandBack();
}

SoundResult CLateSoundOutput::Open(const SoundFormat&, SoundCallback callback, void* instance) {
    {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_callback = callback;
        m_instance = instance;
    }
    callback(SoundMessage::OutputOpened, instance, nullptr);
    return SoundResult::Ok;
}

SoundResult CLateSoundOutput::Write(SoundBuffer& buffer) {
    std::function<void(const SoundBuffer&)> observer;
    {
        std::lock_guard lock(m_lock);
        if (!m_open) {
            return SoundResult::NotOpen;
        }
        // Copied so that the observer runs without the lock and may itself call HeldCount or
        // OnWrite.
        observer = m_observer;
    }
    if (observer) {
        observer(buffer);
    }
    std::lock_guard lock(m_lock);
    buffer.flags |= kSoundBufferQueued;
    m_held.push_back(&buffer);
    return SoundResult::Ok;
}

SoundResult CLateSoundOutput::Pause() {
    return SoundResult::Ok;
}

SoundResult CLateSoundOutput::Restart() {
    return SoundResult::Ok;
}

SoundResult CLateSoundOutput::Reset() {
    // An earlier hand-back must end first: assigning to a thread that is still joinable terminates
    // the program, and m_returning would be overwritten while it still counts down.
    JoinHandBack();
    std::vector<SoundBuffer*> cutOff;
    {
        std::lock_guard lock(m_lock);
        cutOff.swap(m_held);
        // Keeps HeldCount steady across the reset: with three buffers held it still gives 3, then
        // 2, 1 and 0 as the thread returns them.
        m_returning = cutOff.size();
    }
    if (!cutOff.empty()) {
        HandBackLater(std::move(cutOff));
    }
    return SoundResult::Ok;
}

SoundResult CLateSoundOutput::Close() {
    // Buffers cut off by an earlier reset come back before OutputClosed, which is the last message
    // of this opening.
    JoinHandBack();
    std::vector<SoundBuffer*> held;
    SoundCallback callback = nullptr;
    void* instance = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (!m_open) {
            return SoundResult::NotOpen;
        }
        m_open = false;
        held.swap(m_held);
        callback = m_callback;
        instance = m_instance;
    }
    HandBack(held, SoundMessage::OutputDone, callback, instance);
    callback(SoundMessage::OutputClosed, instance, nullptr);
    return SoundResult::Ok;
}

void CLateSoundOutput::OnWrite(std::function<void(const SoundBuffer&)> observer) {
    std::lock_guard lock(m_lock);
    m_observer = std::move(observer);
}

std::size_t CLateSoundOutput::HeldCount() const {
    std::lock_guard lock(m_lock);
    return m_held.size() + m_returning;
}

void CLateSoundOutput::HandBackLater(std::vector<SoundBuffer*> buffers) {
    m_handBack = std::thread([this, buffers = std::move(buffers)] {
        std::this_thread::sleep_for(m_delay);
        for (SoundBuffer* buffer : buffers) {
            SoundCallback callback = nullptr;
            void* instance = nullptr;
            {
                std::lock_guard lock(m_lock);
                // Counted down before the callback, so a callback that asks HeldCount no longer
                // finds its own buffer in it.
                --m_returning;
                callback = m_callback;
                instance = m_instance;
            }
            HandBack(buffer, SoundMessage::OutputDone, callback, instance);
        }
    });
}

void CLateSoundOutput::JoinHandBack() {
    // Not joinable before the first hand-back or after a join, so repeated calls do nothing.
    if (m_handBack.joinable()) {
        m_handBack.join();
    }
}
