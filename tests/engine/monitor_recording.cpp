// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/monitor_recording.h"

#include "tests/engine/tone.h"
#include "tests/support/wait.h"

// Passes each recorded block to the WAV writer and sorts its 4-byte frames into sounding and
// silent ones. The counters are updated under m_lock, and the waits read them under the same lock
// from the test's thread. Start succeeds only once input has arrived, so a test plays nothing
// before the recording runs.
void CHeardSound::Write(const std::uint8_t* block, const std::uint32_t& length) {
    m_writer.Write(block, length);
    std::lock_guard lock(m_lock);
    m_bytes += length;
    for (std::uint32_t i = 0; i + 4 <= length; i += 4) {
        const bool silent = SilentFrame(block + i);
        m_soundingBytes += silent ? 0 : 4;
        // A single sounding frame restarts the run, so separate short silences never add up.
        m_silentRun = silent ? m_silentRun + 1 : 0;
    }
}

bool CHeardSound::WaitForInput() const {
    return WaitUntil([&] { return Bytes() > 0; });
}

bool CHeardSound::WaitForSound(std::size_t bytes) const {
    return WaitUntil([&] {
        std::lock_guard lock(m_lock);
        return m_soundingBytes >= bytes;
    });
}

bool CHeardSound::WaitForSilence(std::size_t frames) const {
    return WaitUntil([&] {
        std::lock_guard lock(m_lock);
        return m_silentRun >= frames;
    });
}

std::size_t CHeardSound::Bytes() const {
    std::lock_guard lock(m_lock);
    return m_bytes;
}

std::size_t CHeardSound::SoundingBytes() const {
    std::lock_guard lock(m_lock);
    return m_soundingBytes;
}

bool CMonitorRecording::Start() {
    return m_recorder.Open(&m_sound) && m_recorder.Start() && m_sound.WaitForInput();
}

std::vector<std::uint8_t> CMonitorRecording::Finish() {
    // The recorder writes into m_sound, so it has to end before the file is completed and read
    // back.
    m_recorder.Shutdown();
    m_sound.Close();
    return WaveSamples(m_path);
}
