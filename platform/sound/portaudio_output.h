// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/portaudio_stream.h"
#include "platform/sound/sound_output.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>

// The default output of the system through a PortAudio callback stream.
//
// A buffer counts as played once the stream's clock has passed the time its last byte reaches
// the DAC. The stream is never stopped while anything written is unheard: it plays silence
// until then, and stops itself once it has been idle for 0.5 s, so an idle device costs next
// to nothing; the next Write starts it again. Reset aborts the stream and hands back
// everything at once, also when the stream has failed or the sound server is gone. A failed
// stream is not started again: the device plays again once it is closed and opened.
class CPortAudioOutput : public CPortAudioDevice<CSoundOutput> {
public:
    CPortAudioOutput();
    ~CPortAudioOutput() override;

    SoundResult Write(SoundBuffer& buffer) override;
    std::size_t WriteAll(SoundBuffer* const* buffers, std::size_t count) override;
    SoundResult Pause() override;
    SoundResult Restart() override;
    std::optional<std::chrono::steady_clock::time_point> FirstFrameTime() const override;

private:
    // Wholly copied to the stream, not yet heard.
    struct Unheard {
        SoundBuffer* buffer = nullptr;
        double dacEndTime = 0.0; // stream time at which its last byte reaches the DAC
    };

    int Process(const void* input, void* output, unsigned long frames,
                const PaStreamCallbackTimeInfo& time) override;
    void HandBackTaken() override;

    std::atomic<bool> m_paused{false};
    // The callback's own; reset only with the stream aborted.
    CSpscRing<Unheard, kMaxBuffers> m_unheard;
    unsigned long m_idleFrames = 0;
    // The callback's own: whether it has handed out the first frame since the last reset, and
    // whether its last block ended short of sound while not paused (the sound ended, or the
    // writer is late: the next block with sound tells which).
    bool m_firstFrameOut = false;
    bool m_ranDry = false;
    // The callback's own: whether its last block was sound throughout.
    bool m_lastBlockFull = false;
    // When that frame reaches the DAC, in steady-clock nanoseconds; kNoFirstFrame until then.
    static constexpr std::int64_t kNoFirstFrame = INT64_MIN;
    std::atomic<std::int64_t> m_firstFrameNs{kNoFirstFrame};
};
