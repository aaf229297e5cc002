#include "platform/sound/portaudio_input.h"

#include "platform/sound/portaudio_session.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

struct PortAudioInputStream {
    PaStream* stream = nullptr;
    unsigned frameBytes = 0;
    SoundCallback callback = nullptr;
    void* instance = nullptr;

    // Serialises starting, aborting and closing the stream.
    std::mutex control;
    bool running = false;

    // Shared with the stream's callback.
    std::mutex data;
    std::deque<SoundBuffer*> held; // the front one is being filled

    int Process(const std::uint8_t* in, unsigned long frames);
    void Abort();
    void Report(const std::vector<SoundBuffer*>& done) const;
};

namespace {

int InputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* userData) {
    return static_cast<PortAudioInputStream*>(userData)->Process(
        static_cast<const std::uint8_t*>(input), frames);
}

} // namespace

int PortAudioInputStream::Process(const std::uint8_t* in, unsigned long frames) {
    std::vector<SoundBuffer*> done;
    {
        std::lock_guard lock(data);
        const std::size_t total = static_cast<std::size_t>(frames) * frameBytes;
        std::size_t taken = 0;
        // Input arriving while no buffer is waiting is lost, as on any sound input.
        while (in != nullptr && taken < total && !held.empty()) {
            SoundBuffer* buffer = held.front();
            const std::size_t count =
                std::min<std::size_t>(buffer->bufferLength - buffer->bytesRecorded, total - taken);
            std::memcpy(buffer->data + buffer->bytesRecorded, in + taken, count);
            buffer->bytesRecorded += static_cast<std::uint32_t>(count);
            taken += count;
            if (buffer->bytesRecorded == buffer->bufferLength) {
                done.push_back(buffer);
                held.pop_front();
            }
        }
    }
    Report(done);
    return paContinue;
}

void PortAudioInputStream::Abort() {
    std::lock_guard lock(control);
    if (running) {
        Pa_AbortStream(stream);
        running = false;
    }
}

void PortAudioInputStream::Report(const std::vector<SoundBuffer*>& done) const {
    HandBack(done, SoundMessage::InputData, callback, instance);
}

CPortAudioInput::CPortAudioInput() = default;

CPortAudioInput::~CPortAudioInput() {
    Close();
}

SoundResult CPortAudioInput::Open(const SoundFormat& format, SoundCallback callback,
                                  void* instance) {
    Close();
    auto state = std::make_unique<PortAudioInputStream>();
    state->frameBytes = format.bitsPerSample / 8 * format.channels;
    state->callback = callback;
    state->instance = instance;
    SoundFailure failure = CPortAudioSession::Instance().OpenDefaultStream(
        state->stream, true, format, InputCallback, state.get());
    if (failure.result != SoundResult::Ok) {
        return Failed(failure.result, std::move(failure.detail));
    }
    m_stream = std::move(state);
    callback(SoundMessage::InputOpened, instance, nullptr);
    return SoundResult::Ok;
}

SoundResult CPortAudioInput::AddBuffer(SoundBuffer& buffer) {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    std::lock_guard lock(m_stream->data);
    buffer.bytesRecorded = 0;
    buffer.flags |= kSoundBufferQueued;
    m_stream->held.push_back(&buffer);
    return SoundResult::Ok;
}

SoundResult CPortAudioInput::Start() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    std::lock_guard lock(m_stream->control);
    if (!m_stream->running) {
        m_stream->running = Pa_StartStream(m_stream->stream) == paNoError;
    }
    return m_stream->running ? SoundResult::Ok : SoundResult::DeviceFailure;
}

SoundResult CPortAudioInput::Stop() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    m_stream->Abort();
    std::vector<SoundBuffer*> partial;
    {
        std::lock_guard lock(m_stream->data);
        auto& held = m_stream->held;
        if (!held.empty() && held.front()->bytesRecorded != 0) {
            partial.push_back(held.front());
            held.pop_front();
        }
    }
    m_stream->Report(partial);
    return SoundResult::Ok;
}

SoundResult CPortAudioInput::Reset() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    m_stream->Abort();
    std::vector<SoundBuffer*> held;
    {
        std::lock_guard lock(m_stream->data);
        held.assign(m_stream->held.begin(), m_stream->held.end());
        m_stream->held.clear();
    }
    m_stream->Report(held);
    return SoundResult::Ok;
}

SoundResult CPortAudioInput::Close() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    Reset();
    CPortAudioSession::Instance().CloseStream(m_stream->stream);
    const auto stream = std::move(m_stream);
    stream->callback(SoundMessage::InputClosed, stream->instance, nullptr);
    return SoundResult::Ok;
}
