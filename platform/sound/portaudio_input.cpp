#include "platform/sound/portaudio_input.h"

#include <cstring>

CPortAudioInput::CPortAudioInput()
    : CPortAudioDevice(
          true, {SoundMessage::InputOpened, SoundMessage::InputClosed, SoundMessage::InputData}) {}

CPortAudioInput::~CPortAudioInput() {
    Close();
}

// Input arriving while no buffer is waiting is lost, as on any sound input.
int CPortAudioInput::Process(const void* input, void*, unsigned long frames,
                             const PaStreamCallbackTimeInfo&) {
    if (input != nullptr) {
        const auto* in = static_cast<const std::uint8_t*>(input);
        Pair(
            static_cast<std::size_t>(frames) * m_frameBytes,
            [in](SoundBuffer& buffer, std::uint32_t at, std::size_t blockAt, std::size_t count) {
                std::memcpy(buffer.data + at, in + blockAt, count);
                buffer.bytesRecorded = at + static_cast<std::uint32_t>(count);
            },
            [this](SoundBuffer* full, std::size_t) { HandBack(full); });
    }
    return paContinue;
}

SoundResult CPortAudioInput::Start() {
    if (!StreamOpen()) {
        return SoundResult::NotOpen;
    }
    return EnsureRunning() ? SoundResult::Ok : SoundResult::DeviceFailure;
}

// The buffer being filled is handed back with what it holds; the empty ones stay.
SoundResult CPortAudioInput::Stop() {
    if (!StreamOpen()) {
        return SoundResult::NotOpen;
    }
    AbortStream();
    if (const auto* front = m_ring.Front(); front != nullptr && m_frontDone != 0) {
        SoundBuffer* partial = *front;
        m_ring.Pop();
        m_frontDone = 0;
        HandBack(partial);
    }
    return SoundResult::Ok;
}

SoundResult CPortAudioInput::AddBuffer(SoundBuffer& buffer) {
    if (!StreamOpen()) {
        return SoundResult::NotOpen;
    }
    buffer.bytesRecorded = 0;
    return Hold(buffer);
}
