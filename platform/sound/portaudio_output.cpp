#include "platform/sound/portaudio_output.h"

#include "platform/sound/portaudio_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// After the last written byte has been heard the stream plays this much silence before it
// stops itself: stopping loses what the library still queues, so only silence may be lost.
constexpr double kIdleSecondsBeforeStop = 0.5;

} // namespace

struct PortAudioOutputStream {
    struct Unheard {
        SoundBuffer* buffer;
        double dacEndTime; // stream time at which its last byte reaches the DAC
    };

    PaStream* stream = nullptr;
    SoundFormat format;
    unsigned frameBytes = 0;
    std::uint8_t silence = 0;
    SoundCallback callback = nullptr;
    void* instance = nullptr;

    // Serialises starting, aborting and closing the stream.
    std::mutex control;
    bool running = false;
    // The stream ended without being asked to: its sound server went away. It is never started
    // again, since PortAudio's start then waits for ever on a thread that could not start it.
    bool failed = false;

    // Shared with the stream's callback.
    std::mutex data;
    std::deque<SoundBuffer*> pending; // written, not yet wholly copied to the stream
    std::uint32_t frontOffset = 0;    // bytes of pending.front() already copied
    std::deque<Unheard> unheard;      // wholly copied, not yet heard
    bool paused = false;
    unsigned long idleFrames = 0;
    bool completed = false; // the callback ended the stream

    int Process(std::uint8_t* out, unsigned long frames, const PaStreamCallbackTimeInfo* time);
    bool EndedByFailure();
    void EnsureRunning();
    void Abort();
    void Report(const std::vector<SoundBuffer*>& done) const;
};

namespace {

int OutputCallback(const void*, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags, void* userData) {
    return static_cast<PortAudioOutputStream*>(userData)->Process(
        static_cast<std::uint8_t*>(output), frames, time);
}

} // namespace

int PortAudioOutputStream::Process(std::uint8_t* out, unsigned long frames,
                                   const PaStreamCallbackTimeInfo* time) {
    std::vector<SoundBuffer*> done;
    int result = paContinue;
    {
        std::lock_guard lock(data);
        const std::size_t total = static_cast<std::size_t>(frames) * frameBytes;
        std::size_t copied = 0;
        while (!paused && copied < total && !pending.empty()) {
            SoundBuffer* buffer = pending.front();
            const std::size_t count =
                std::min<std::size_t>(buffer->bufferLength - frontOffset, total - copied);
            std::memcpy(out + copied, buffer->data + frontOffset, count);
            copied += count;
            frontOffset += static_cast<std::uint32_t>(count);
            if (frontOffset == buffer->bufferLength) {
                const double framesIn = std::ceil(static_cast<double>(copied) / frameBytes);
                unheard.push_back(
                    {buffer, time->outputBufferDacTime + framesIn / format.samplesPerSec});
                pending.pop_front();
                frontOffset = 0;
            }
        }
        std::memset(out + copied, silence, total - copied);

        while (!unheard.empty() && unheard.front().dacEndTime <= time->currentTime) {
            done.push_back(unheard.front().buffer);
            unheard.pop_front();
        }

        const bool idle = copied == 0 && unheard.empty();
        idleFrames = idle ? idleFrames + frames : 0;
        if (idleFrames >= kIdleSecondsBeforeStop * format.samplesPerSec) {
            completed = true;
            result = paComplete;
        }
    }
    Report(done);
    return result;
}

// With the control lock held: whether the running stream has ended though the callback did
// not end it. The callback marks its end before its last return, so it is read after the
// stream is seen inactive.
bool PortAudioOutputStream::EndedByFailure() {
    if (!running || Pa_IsStreamActive(stream) == 1) {
        return false;
    }
    std::lock_guard dataLock(data);
    return !completed;
}

// Starts the stream if it is not running or has stopped itself after being idle; a failed
// stream stays stopped, and what is written to it waits for a reset.
void PortAudioOutputStream::EnsureRunning() {
    std::lock_guard lock(control);
    failed = failed || EndedByFailure();
    bool stoppedItself = false;
    {
        std::lock_guard dataLock(data);
        stoppedItself = completed;
        completed = false;
        idleFrames = 0;
    }
    if (failed || (running && !stoppedItself)) {
        return;
    }
    if (running) {
        Pa_AbortStream(stream);
    }
    running = Pa_StartStream(stream) == paNoError;
}

void PortAudioOutputStream::Abort() {
    std::lock_guard lock(control);
    if (running) {
        failed = failed || EndedByFailure();
        Pa_AbortStream(stream);
        running = false;
    }
}

void PortAudioOutputStream::Report(const std::vector<SoundBuffer*>& done) const {
    HandBack(done, SoundMessage::OutputDone, callback, instance);
}

CPortAudioOutput::CPortAudioOutput() = default;

CPortAudioOutput::~CPortAudioOutput() {
    Close();
}

SoundResult CPortAudioOutput::Open(const SoundFormat& format, SoundCallback callback,
                                   void* instance) {
    Close();
    auto state = std::make_unique<PortAudioOutputStream>();
    state->format = format;
    state->frameBytes = format.bitsPerSample / 8 * format.channels;
    state->silence = format.bitsPerSample == 8 ? 0x80 : 0;
    state->callback = callback;
    state->instance = instance;
    SoundFailure failure = CPortAudioSession::Instance().OpenDefaultStream(
        state->stream, false, format, OutputCallback, state.get());
    if (failure.result != SoundResult::Ok) {
        return Failed(failure.result, std::move(failure.detail));
    }
    m_stream = std::move(state);
    callback(SoundMessage::OutputOpened, instance, nullptr);
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Write(SoundBuffer& buffer) {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    bool paused = false;
    {
        std::lock_guard lock(m_stream->data);
        buffer.flags |= kSoundBufferQueued;
        m_stream->pending.push_back(&buffer);
        paused = m_stream->paused;
    }
    if (!paused) {
        m_stream->EnsureRunning();
    }
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Pause() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    std::lock_guard lock(m_stream->data);
    m_stream->paused = true;
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Restart() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    {
        std::lock_guard lock(m_stream->data);
        m_stream->paused = false;
    }
    m_stream->EnsureRunning();
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Reset() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    m_stream->Abort();
    std::vector<SoundBuffer*> held;
    {
        std::lock_guard lock(m_stream->data);
        for (const auto& entry : m_stream->unheard) {
            held.push_back(entry.buffer);
        }
        held.insert(held.end(), m_stream->pending.begin(), m_stream->pending.end());
        m_stream->unheard.clear();
        m_stream->pending.clear();
        m_stream->frontOffset = 0;
        m_stream->paused = false;
        m_stream->completed = false;
        m_stream->idleFrames = 0;
    }
    m_stream->Report(held);
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Close() {
    if (!m_stream) {
        return SoundResult::NotOpen;
    }
    Reset();
    CPortAudioSession::Instance().CloseStream(m_stream->stream);
    const auto stream = std::move(m_stream);
    stream->callback(SoundMessage::OutputClosed, stream->instance, nullptr);
    return SoundResult::Ok;
}
