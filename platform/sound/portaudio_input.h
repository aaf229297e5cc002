#pragma once

#include "platform/sound/portaudio_stream.h"
#include "platform/sound/sound_input.h"

// The default input of the system through a PortAudio callback stream. Buffers are filled in
// the order added; each full one is handed back from the stream's callback. A stream that
// failed (its sound server went away) is not started again until the device is reopened.
class CPortAudioInput : public CPortAudioDevice<CSoundInput> {
public:
    CPortAudioInput();
    ~CPortAudioInput() override;

    SoundResult Start() override;
    SoundResult Stop() override;
    SoundResult AddBuffer(SoundBuffer& buffer) override;

private:
    int Process(const void* input, void* output, unsigned long frames,
                const PaStreamCallbackTimeInfo& time) override;
};
