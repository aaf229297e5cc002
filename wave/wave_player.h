// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"
#include "wave/wave_io_base.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

// The playback device: fills each buffer from the store and plays it on the sound output.
class CWavePlayer : public CWaveIOBase {
public:
    // Plays on the given output, shared with the caller: the system's default one
    // (platform/sound/default_sound_devices.h), or one a test watches.
    explicit CWavePlayer(std::shared_ptr<CSoundOutput> output);
    ~CWavePlayer() override;

    // Plays what follows `decibels` louder (quieter when negative): every sample the player
    // hands to the device is the stored one times 10^(decibels / 20), rounded to the nearest
    // (halves away from zero) and held within the format's range. 0 dB, the default, hands the
    // samples over untouched. It is applied to each buffer as it is filled, so it takes effect
    // from the next buffer filled: set it before Open, which fills the first ones, for the
    // whole of a sound.
    // May be called from any thread.
    void SetGainDb(double decibels);

    // When the first frame of the sound opened last reached the output, on the steady clock;
    // nothing before it has been handed to the output's stream, or when the output cannot tell.
    // The device is opened afresh for each sound. May be called from any thread.
    std::optional<std::chrono::steady_clock::time_point> SoundStartTime() const {
        return m_output->FirstFrameTime();
    }

protected:
    std::size_t QueueBuffers(CWaveHdr* const* buffers, std::size_t count) override;
    void FillBuffer(CWaveHdr* buffer) override;
    void ReleaseBuffer(CWaveHdr* buffer) override;
    bool OpenDevice() override;
    bool CloseDevice() override;
    bool StartDevice() override;
    bool PauseDevice() override;
    bool RestartDevice() override;
    bool ResetDevice() override;
    bool StartsWithFirstBuffer() const override { return true; }

private:
    std::shared_ptr<CSoundOutput> m_output;
    std::atomic<double> m_gainFactor{1.0};
};
