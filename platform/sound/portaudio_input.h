// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/portaudio_stream.h"
#include "platform/sound/sound_input.h"

#include <atomic>
#include <cstdint>

// The default input of the system, or the input device of a name, through a PortAudio callback
// stream. Buffers are filled in
// the order added; each full one is handed back from the stream's callback. A stream that
// failed (its sound server went away) is not started again until the device is reopened.
class CPortAudioInput : public CPortAudioDevice<CSoundInput> {
public:
    // The system's default input for an empty name.
    explicit CPortAudioInput(std::string device = {});
    ~CPortAudioInput() override;

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult Start() override;
    SoundResult Stop() override;
    SoundResult AddBuffer(SoundBuffer& buffer) override;
    SoundGlitches Glitches() const override;

private:
    int Process(const void* input, void* output, unsigned long frames,
                const PaStreamCallbackTimeInfo& time) override;
    void CountLoss(std::uint64_t recorded, std::uint64_t lost);

    // Written by the callback only.
    std::atomic<std::uint64_t> m_recordedFrames{0};
    std::atomic<std::uint64_t> m_lostFrames{0};
    std::atomic<std::uint64_t> m_lossBegan{0};
    bool m_losing = false;
};
