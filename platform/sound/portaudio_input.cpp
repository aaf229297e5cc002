// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/portaudio_input.h"

#include <cstring>
#include <utility>

CPortAudioInput::CPortAudioInput(std::string device)
    : CPortAudioDevice(
          true, {SoundMessage::InputOpened, SoundMessage::InputClosed, SoundMessage::InputData},
          std::move(device)) {}

CPortAudioInput::~CPortAudioInput() {
    Close();
}

SoundResult CPortAudioInput::Open(const SoundFormat& format, SoundCallback callback,
                                  void* instance) {
    const SoundResult result = CPortAudioDevice::Open(format, callback, instance);
    m_recordedFrames.store(0);
    m_lostFrames.store(0);
    m_lossBegan.store(0);
    m_losing = false;
    return result;
}

SoundGlitches CPortAudioInput::Glitches() const {
    SoundGlitches glitches = CPortAudioDevice::Glitches();
    glitches.lostFrames = m_lostFrames.load();
    glitches.recordedBeforeLastLoss = m_lossBegan.load();
    return glitches;
}

// Input arriving while no buffer is waiting is lost, as on any sound input; it is counted, so
// that a recording can tell where it has a gap and how long. Before the first frame has been
// recorded the stream is only starting, and nothing is counted.
void CPortAudioInput::CountLoss(std::uint64_t recorded, std::uint64_t lost) {
    if (lost == 0 || recorded == 0) {
        m_losing = false;
        return;
    }
    if (!m_losing) {
        m_lossBegan.store(recorded, std::memory_order_relaxed);
        m_losing = true;
    }
    m_lostFrames.fetch_add(lost, std::memory_order_relaxed);
}

int CPortAudioInput::Process(const void* input, void*, unsigned long frames,
                             const PaStreamCallbackTimeInfo&) {
    if (input != nullptr && m_frameBytes != 0) {
        const auto* in = static_cast<const std::uint8_t*>(input);
        const std::size_t total = static_cast<std::size_t>(frames) * m_frameBytes;
        const std::size_t paired = Pair(
            total,
            [in](SoundBuffer& buffer, std::uint32_t at, std::size_t blockAt, std::size_t count) {
                std::memcpy(buffer.data + at, in + blockAt, count);
                buffer.bytesRecorded = at + static_cast<std::uint32_t>(count);
            },
            [this](SoundBuffer* full, std::size_t) { HandBack(full); });
        const std::uint64_t recorded =
            m_recordedFrames.load(std::memory_order_relaxed) + paired / m_frameBytes;
        m_recordedFrames.store(recorded, std::memory_order_relaxed);
        CountLoss(recorded, (total - paired) / m_frameBytes);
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
