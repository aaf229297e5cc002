// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_input.h"
#include "wave/wave_io_base.h"

#include <cstddef>
#include <memory>

// The recording device: hands empty buffers to the sound input and writes each one it gets
// back, with the bytes recorded in it, to the store.
class CWaveRecorder : public CWaveIOBase {
public:
    // Records from the given input, shared with the caller: the system's default one
    // (platform/sound/default_sound_devices.h), or one a test controls.
    explicit CWaveRecorder(std::shared_ptr<CSoundInput> input);
    ~CWaveRecorder() override;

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

private:
    std::shared_ptr<CSoundInput> m_input;
};
