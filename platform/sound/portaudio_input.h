#pragma once

#include "platform/sound/sound_input.h"

#include <memory>

struct PortAudioInputStream;

// The default input of the system through a PortAudio callback stream. Buffers are filled in
// the order added; each full one is handed back from the stream's callback.
class CPortAudioInput : public CSoundInput {
public:
    CPortAudioInput();
    ~CPortAudioInput() override;

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult AddBuffer(SoundBuffer& buffer) override;
    SoundResult Start() override;
    SoundResult Stop() override;
    SoundResult Reset() override;
    SoundResult Close() override;

private:
    std::unique_ptr<PortAudioInputStream> m_stream;
};
