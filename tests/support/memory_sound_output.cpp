// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/memory_sound_output.h"

#include <utility>

// Simulates a playback device that records what it is given. Write copies the bytes and queues the
// caller's buffer in m_held; PlayLocked moves buffers from there into the played record, when the
// test asks or at once under the Instant pace. Finished buffers are gathered in a local list under
// m_lock and handed back by Report after it is released, so a callback may write again at once.
CMemorySoundOutput::CMemorySoundOutput(Pace pace) : m_pace(pace) {}

SoundResult CMemorySoundOutput::Open(const SoundFormat& format, SoundCallback callback,
                                     void* instance) {
    SoundCallback notify = nullptr;
    {
        std::lock_guard lock(m_lock);
        if (m_openResult != SoundResult::Ok) {
            return Failed(m_openResult, "the test device refuses to open");
        }
        ++m_counts.opens;
        m_open = true;
        m_paused = false;
        // Opening again also revives a device that Die had silenced.
        m_dead = false;
        m_format = format;
        m_callback = notify = callback;
        m_instance = instance;
    }
    // Sent outside the lock, so the callback can already write to the device, which by now counts
    // as open.
    notify(SoundMessage::OutputOpened, instance, nullptr);
    return SoundResult::Ok;
}

std::size_t CMemorySoundOutput::WriteAll(SoundBuffer* const* buffers, std::size_t count) {
    {
        std::lock_guard lock(m_lock);
        // The lock covers just this note, because Write takes the same mutex for each buffer.
        m_writeAllCounts.push_back(count);
    }
    return CSoundOutput::WriteAll(buffers, count);
}

std::vector<std::size_t> CMemorySoundOutput::WriteAllCounts() const {
    std::lock_guard lock(m_lock);
    return m_writeAllCounts;
}

SoundResult CMemorySoundOutput::Write(SoundBuffer& buffer) {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(m_lock);
        if (!m_open) {
            return SoundResult::NotOpen;
        }
        // A copy is kept, since the owner may refill the buffer once it has been handed back.
        m_written.emplace_back(buffer.data, buffer.data + buffer.bufferLength);
        buffer.flags |= kSoundBufferQueued;
        m_held.push_back(&buffer);
        // A refused start still returns Ok: the buffer stays held, and the refusal is learned
        // through TakeStartFailure.
        if (m_startResult != SoundResult::Ok) {
            m_startFailure = SoundFailure{m_startResult, "the test device refuses to start"};
        } else if (m_pace == Pace::Instant) {
            // Asks for the whole queue, not just this buffer, so any left from a pause or from the
            // Manual pace are played first, in order.
            PlayLocked(m_held.size(), done);
        }
    }
    Report(done);
    return SoundResult::Ok;
}

SoundResult CMemorySoundOutput::Pause() {
    std::lock_guard lock(m_lock);
    ++m_counts.pauses;
    m_paused = true;
    return m_open ? SoundResult::Ok : SoundResult::NotOpen;
}

SoundResult CMemorySoundOutput::Restart() {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(m_lock);
        m_paused = false;
        if (m_pace == Pace::Instant) {
            // Plays what was written during the pause; under the Manual pace it waits for
            // PlayBuffers.
            PlayLocked(m_held.size(), done);
        }
    }
    Report(done);
    return SoundResult::Ok;
}

SoundResult CMemorySoundOutput::Reset() {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(m_lock);
        ++m_counts.resets;
        m_paused = false;
        // These buffers go back unplayed, so their bytes are in Written but not in Played or
        // Heard.
        done.assign(m_held.begin(), m_held.end());
        m_held.clear();
    }
    Report(done);
    return SoundResult::Ok;
}

SoundResult CMemorySoundOutput::Close() {
    std::vector<SoundBuffer*> done;
    SoundCallback notify = nullptr;
    void* instance = nullptr;
    {
        std::lock_guard lock(m_lock);
        // Counts refused closes too, unlike opens, which counts successes.
        ++m_counts.closes;
        if (!m_open) {
            return SoundResult::NotOpen;
        }
        done.assign(m_held.begin(), m_held.end());
        m_held.clear();
        // Marked closed before the buffers go back, so a callback that writes again gets NotOpen
        // and nothing new is queued.
        m_open = false;
        notify = m_callback;
        instance = m_instance;
    }
    // Held buffers are returned before OutputClosed, so the owner has them all back when that
    // message arrives.
    Report(done);
    notify(SoundMessage::OutputClosed, instance, nullptr);
    return SoundResult::Ok;
}

void CMemorySoundOutput::SetPace(Pace pace) {
    std::lock_guard lock(m_lock);
    m_pace = pace;
}

void CMemorySoundOutput::FailStart(SoundResult result) {
    std::lock_guard lock(m_lock);
    m_startResult = result;
}

std::optional<SoundFailure> CMemorySoundOutput::TakeStartFailure() {
    std::lock_guard lock(m_lock);
    // Reading the failure clears it; a later refused write sets it anew.
    return std::exchange(m_startFailure, std::nullopt);
}

void CMemorySoundOutput::FailOpen(SoundResult result) {
    std::lock_guard lock(m_lock);
    m_openResult = result;
}

void CMemorySoundOutput::Die() {
    std::lock_guard lock(m_lock);
    m_dead = true;
}

std::size_t CMemorySoundOutput::PlayBuffers(std::size_t count) {
    std::vector<SoundBuffer*> done;
    std::size_t played = 0;
    {
        std::lock_guard lock(m_lock);
        played = PlayLocked(count, done);
    }
    Report(done);
    return played;
}

// Needs m_lock held by the caller. It only appends to done, and the caller passes that list to
// Report after unlocking.
std::size_t CMemorySoundOutput::PlayLocked(std::size_t count, std::vector<SoundBuffer*>& done) {
    if (m_paused || m_dead) {
        return 0;
    }
    std::size_t played = 0;
    while (played < count && !m_held.empty()) {
        SoundBuffer* buffer = m_held.front();
        m_held.pop_front();
        m_played.insert(m_played.end(), buffer->data, buffer->data + buffer->bufferLength);
        m_heard.insert(m_heard.end(), buffer->data, buffer->data + buffer->bufferLength);
        // Bytes in one frame: 16 bits and 2 channels give 16 / 8 * 2 = 4.
        const std::size_t frameBytes = m_format.bitsPerSample / 8U * m_format.channels;
        // Padding happens only when nothing is queued behind this buffer; otherwise the next one
        // completes the frame. With 4-byte frames and 10 bytes heard, 2 are left over, so the size
        // becomes 10 + 4 - 2 = 12 and two zero bytes are added.
        if (m_held.empty() && frameBytes != 0 && m_heard.size() % frameBytes != 0) {
            m_heard.resize(m_heard.size() + frameBytes - m_heard.size() % frameBytes);
        }
        done.push_back(buffer);
        ++played;
    }
    return played;
}

// Hands buffers back outside the lock, as a real device does from its own thread.
void CMemorySoundOutput::Report(const std::vector<SoundBuffer*>& done) {
    SoundCallback callback = nullptr;
    void* instance = nullptr;
    {
        std::lock_guard lock(m_lock);
        callback = m_callback;
        instance = m_instance;
    }
    HandBack(done, SoundMessage::OutputDone, callback, instance);
}

CMemorySoundOutput::Counts CMemorySoundOutput::GetCounts() const {
    std::lock_guard lock(m_lock);
    return m_counts;
}

bool CMemorySoundOutput::IsOpen() const {
    std::lock_guard lock(m_lock);
    return m_open;
}

SoundFormat CMemorySoundOutput::LastFormat() const {
    std::lock_guard lock(m_lock);
    return m_format;
}

std::size_t CMemorySoundOutput::HeldCount() const {
    std::lock_guard lock(m_lock);
    return m_held.size();
}

std::vector<std::vector<std::uint8_t>> CMemorySoundOutput::Written() const {
    std::lock_guard lock(m_lock);
    return m_written;
}

std::vector<std::uint8_t> CMemorySoundOutput::Played() const {
    std::lock_guard lock(m_lock);
    return m_played;
}

std::vector<std::uint8_t> CMemorySoundOutput::Heard() const {
    std::lock_guard lock(m_lock);
    return m_heard;
}

void CMemorySoundOutput::ClearRecord() {
    std::lock_guard lock(m_lock);
    m_written.clear();
    m_played.clear();
    m_heard.clear();
}
