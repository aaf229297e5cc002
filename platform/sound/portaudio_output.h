#pragma once

#include "platform/sound/sound_output.h"

#include <memory>

struct PortAudioOutputStream;

// The default output of the system through a PortAudio callback stream.
//
// A buffer counts as played once the stream's clock has passed the time its last byte reaches
// the DAC. The stream is never stopped while anything written is unheard: it plays silence
// until then, and stops itself once it has been idle for a while, so an idle device costs
// next to nothing. Reset aborts the stream and hands back everything at once, also when the
// stream has failed or the sound server is gone. A failed stream is not started again: the
// device plays again once it is closed and opened.
class CPortAudioOutput : public CSoundOutput {
public:
    CPortAudioOutput();
    ~CPortAudioOutput() override;

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult Write(SoundBuffer& buffer) override;
    SoundResult Pause() override;
    SoundResult Restart() override;
    SoundResult Reset() override;
    SoundResult Close() override;

private:
    std::unique_ptr<PortAudioOutputStream> m_stream;
};
