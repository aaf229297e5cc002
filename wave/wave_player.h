// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"
#include "wave/wave_io_base.h"

#include <memory>

// The playback device: fills each buffer from the store and plays it on the sound output.
class CWavePlayer : public CWaveIOBase {
public:
    // Plays on the given output, shared with the caller: the system's default one
    // (platform/sound/default_sound_devices.h), or one a test watches.
    explicit CWavePlayer(std::shared_ptr<CSoundOutput> output);
    ~CWavePlayer() override;

protected:
    bool QueueBuffer(CWaveHdr* buffer) override;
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
};
