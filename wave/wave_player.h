#pragma once

#include "sound_output.h"
#include "wave_io_base.h"

#include <memory>

// The playback device: fills each buffer from the store and plays it on the sound output.
class CWavePlayer : public CWaveIOBase {
public:
    // Plays on the default output of the system (PortAudio).
    CWavePlayer();
    // Plays on the given output, shared with the caller (a test can watch what it was given).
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

private:
    std::shared_ptr<CSoundOutput> m_output;
};
