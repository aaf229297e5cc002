// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/default_sound_devices.h"
#include "wave/wave_data_store.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// A WAV file (44100 Hz, 16-bit stereo) of what the monitor recording delivers, which also
// notes how much sound and silence has come in. Tests wait for the sound they expect to have
// been heard, not for a time that a slow machine may overrun.
class CHeardSound final : public CWaveDataStore {
public:
    // Three tenths of a second: the silence waited for after a sound by default, long enough
    // for anything wrongly played after it to show in the recording.
    static constexpr std::size_t kSettleFrames = 13230;

    explicit CHeardSound(const std::string& path) : m_writer(path, 44100, 16, 2) {}

    void Write(const std::uint8_t* block, const std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override {
        m_writer.GetFormat(samplesPerSec, bitsPerSample, channels);
    }
    bool Seek(std::int32_t offset, bool fromStart) override {
        return m_writer.Seek(offset, fromStart);
    }
    // Completes the file.
    void Close() { m_writer.Close(); }

    // Each waits with a generous limit and is false when what it waits for never came.
    // Any input at all: the recording is running.
    bool WaitForInput() const;
    // At least this many bytes of sounding (not silent) frames; any sound at all.
    bool WaitForSound(std::size_t bytes) const;
    bool WaitForFirstSound() const { return WaitForSound(1); }
    // The last frames that came in are this many silent ones (or more).
    bool WaitForSilence(std::size_t frames = kSettleFrames) const;
    // Every byte that has come in, sounding or silent; the bytes of sounding frames.
    std::size_t Bytes() const;
    std::size_t SoundingBytes() const;

private:
    CWaveWriter m_writer;
    mutable std::mutex m_lock;
    std::size_t m_bytes = 0;
    std::size_t m_soundingBytes = 0;
    std::size_t m_silentRun = 0; // silent frames since the last sounding one
};

// Records the private server's monitor (the default input) while a test plays.
class CMonitorRecording {
public:
    explicit CMonitorRecording(const std::string& path) : m_path(path), m_sound(path) {}

    // Starts recording and waits until the input delivers.
    bool Start();
    const CHeardSound& Sound() const { return m_sound; }
    // Ends the recording; the samples of the file.
    std::vector<std::uint8_t> Finish();

private:
    std::string m_path;
    CHeardSound m_sound;
    CWaveRecorder m_recorder{MakeDefaultSoundInput()};
};
