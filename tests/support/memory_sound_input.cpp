// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_sound_input.h"

#include <algorithm>
#include <utility>

// Simulates a recording device driven by the test. AddBuffer queues caller-owned buffers in
// m_held, Capture fills them from the front once Start has succeeded, and full ones go back
// through Report as InputData. Stop, Reset and Close also return buffers, each by its own rule.
// One mutex guards all state, and it is released before buffers or messages go to the callback, so
// the callback can call the device again.
SoundResult CMemorySoundInput::Open(const SoundFormat& format, SoundCallback callback,
                                    void* instance) {
    {
        std::lock_guard lock(m_lock);
        if (m_openResult != SoundResult::Ok) {
            // A refused open leaves the counts and the state as they were, and no InputOpened is
            // sent.
            return Failed(m_openResult, "the test device refuses to open");
        }
        ++m_counts.opens;
        m_open = true;
        m_started = false;
        m_format = format;
        m_callback = callback;
        m_instance = instance;
    }
    // Sent after the lock is released: the mutex is not recursive, so a callback that calls
    // AddBuffer here would otherwise block itself.
    callback(SoundMessage::InputOpened, instance, nullptr);
    return SoundResult::Ok;
}

SoundResult CMemorySoundInput::AddBuffer(SoundBuffer& buffer) {
    std::lock_guard lock(m_lock);
    if (!m_open) {
        return SoundResult::NotOpen;
    }
    // A buffer can be added again after its return; filling starts from its beginning each time.
    buffer.bytesRecorded = 0;
    buffer.flags |= kSoundBufferQueued;
    m_held.push_back(&buffer);
    return SoundResult::Ok;
}

SoundResult CMemorySoundInput::Start() {
    std::lock_guard lock(m_lock);
    // Counted before the checks, so refused starts are included.
    ++m_counts.starts;
    if (!m_open) {
        return SoundResult::NotOpen;
    }
    if (m_startResult != SoundResult::Ok) {
        m_startFailure = SoundFailure{m_startResult, "the test device refuses to start"};
        return m_startResult;
    }
    m_started = true;
    return SoundResult::Ok;
}

void CMemorySoundInput::FailStart(SoundResult result) {
    std::lock_guard lock(m_lock);
    m_startResult = result;
}

std::optional<SoundFailure> CMemorySoundInput::TakeStartFailure() {
    std::lock_guard lock(m_lock);
    // Taking the failure also clears it, so one refusal is given out once.
    return std::exchange(m_startFailure, std::nullopt);
}

SoundResult CMemorySoundInput::Stop() {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(m_lock);
        m_started = false;
        // Only a partly filled front buffer goes back. Empty ones stay queued and are filled after
        // the next Start, whereas Reset returns them all.
        if (!m_held.empty() && m_held.front()->bytesRecorded != 0) {
            done.push_back(m_held.front());
            m_held.pop_front();
        }
    }
    Report(done);
    return SoundResult::Ok;
}

SoundResult CMemorySoundInput::Reset() {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(m_lock);
        ++m_counts.resets;
        m_started = false;
        // Includes buffers with nothing recorded; their bytesRecorded is still 0 from AddBuffer.
        done.assign(m_held.begin(), m_held.end());
        m_held.clear();
    }
    Report(done);
    return SoundResult::Ok;
}

SoundResult CMemorySoundInput::Close() {
    std::vector<SoundBuffer*> done;
    SoundCallback notify = nullptr;
    void* instance = nullptr;
    {
        std::lock_guard lock(m_lock);
        ++m_counts.closes;
        if (!m_open) {
            return SoundResult::NotOpen;
        }
        // Closed before the buffers go back, so a callback that tries to add one again gets
        // NotOpen and m_held stays empty.
        m_open = false;
        m_started = false;
        done.assign(m_held.begin(), m_held.end());
        m_held.clear();
        notify = m_callback;
        instance = m_instance;
    }
    // The buffers go first, so InputClosed arrives when the device holds none.
    Report(done);
    notify(SoundMessage::InputClosed, instance, nullptr);
    return SoundResult::Ok;
}

void CMemorySoundInput::FailOpen(SoundResult result) {
    std::lock_guard lock(m_lock);
    m_openResult = result;
}

std::size_t CMemorySoundInput::Capture(const std::vector<std::uint8_t>& bytes) {
    std::vector<SoundBuffer*> done;
    std::size_t taken = 0;
    {
        std::lock_guard lock(m_lock);
        if (!m_started) {
            return 0;
        }
        // With two 4-byte buffers, the first already holding 3 bytes, 6 new bytes go in as 1 and
        // then 4. Both buffers are then full, the queue is empty, and 5 is returned; the sixth
        // byte is lost.
        while (taken < bytes.size() && !m_held.empty()) {
            SoundBuffer* buffer = m_held.front();
            const std::size_t room = buffer->bufferLength - buffer->bytesRecorded;
            const std::size_t count = std::min(room, bytes.size() - taken);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(taken), count,
                        buffer->data + buffer->bytesRecorded);
            buffer->bytesRecorded += static_cast<std::uint32_t>(count);
            taken += count;
            // A partly filled buffer stays at the front, and the next Capture goes on where this
            // one ended.
            if (buffer->bytesRecorded == buffer->bufferLength) {
                done.push_back(buffer);
                m_held.pop_front();
            }
        }
    }
    Report(done);
    return taken;
}

// Takes the lock itself to read the callback, so callers must have released it. They collect the
// buffers in a local list under the lock and pass that list here.
void CMemorySoundInput::Report(const std::vector<SoundBuffer*>& done) {
    SoundCallback callback = nullptr;
    void* instance = nullptr;
    {
        std::lock_guard lock(m_lock);
        callback = m_callback;
        instance = m_instance;
    }
    HandBack(done, SoundMessage::InputData, callback, instance);
}

CMemorySoundInput::Counts CMemorySoundInput::GetCounts() const {
    std::lock_guard lock(m_lock);
    return m_counts;
}

bool CMemorySoundInput::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_open;
}

bool CMemorySoundInput::IsStarted() const {
    std::lock_guard lock(m_lock);
    return m_started;
}

SoundFormat CMemorySoundInput::LastFormat() const {
    std::lock_guard lock(m_lock);
    return m_format;
}

std::size_t CMemorySoundInput::HeldCount() const {
    std::lock_guard lock(m_lock);
    return m_held.size();
}
