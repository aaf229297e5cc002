// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/portaudio_stream.h"

#include "platform/sound/portaudio_session.h"
#include "platform/sound/thread_role.h"

#include <utility>

int CPortAudioStream::Callback(const void* input, void* output, unsigned long frames,
                               const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags status,
                               void* userData) {
    AUDELO_THREAD_ROLE_ENTER(ThreadRole::Callback);
    auto* self = static_cast<CPortAudioStream*>(userData);
    if ((status & (paInputUnderflow | paOutputUnderflow)) != 0) {
        self->m_underflows.fetch_add(1, std::memory_order_relaxed);
    }
    if ((status & (paInputOverflow | paOutputOverflow)) != 0) {
        self->m_overflows.fetch_add(1, std::memory_order_relaxed);
    }
    return self->Process(input, output, frames, *time);
}

// The sound server does not tell a client that it ran dry (ALSA's pulse plugin reports no
// underrun), but it shows in the stream's timing: a block reaches the DAC later than the end of
// the block before it by the silence the server played between them.
bool CPortAudioStream::FollowDacTime(double dacTime, unsigned long frames) {
    if (m_freshStart.exchange(false, std::memory_order_acquire) || dacTime <= 0.0) {
        m_expectedDacTime = 0.0;
    }
    const bool late = m_expectedDacTime > 0.0 && dacTime - m_expectedDacTime > kDacLateness;
    // The reported time wavers: one that comes early moves the next expectation no earlier, so
    // that its return is not taken for a gap.
    const double blockSeconds = static_cast<double>(frames) / m_format.samplesPerSec;
    m_expectedDacTime = dacTime > 0.0 ? std::max(dacTime, m_expectedDacTime) + blockSeconds : 0.0;
    return late;
}

void CPortAudioStream::CountUnderflow() {
    m_underflows.fetch_add(1, std::memory_order_relaxed);
}

SoundFailure CPortAudioStream::OpenStream(const SoundFormat& format, SoundCallback callback,
                                          void* instance) {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Control);
    CloseStream();
    m_format = format;
    m_frameBytes = format.bitsPerSample / 8 * format.channels;
    m_underflows.store(0);
    m_overflows.store(0);
    PaStream* stream = nullptr;
    SoundFailure failure = CPortAudioSession::Instance().OpenDefaultStream(
        stream, m_input, format, &CPortAudioStream::Callback, this, m_inputDevice);
    if (failure.result != SoundResult::Ok) {
        return failure;
    }
    m_stream = stream;
    m_callback = callback;
    m_instance = instance;
    m_failed = false;
    m_stoppedItself.store(false);
    callback(m_messages.opened, instance, nullptr);
    return {};
}

SoundResult CPortAudioStream::ResetStream() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Control);
    if (m_stream == nullptr) {
        return SoundResult::NotOpen;
    }
    AbortStream();
    HandBackTaken();
    while (const auto* buffer = m_ring.Front()) {
        SoundBuffer* held = *buffer;
        m_ring.Pop();
        HandBack(held);
    }
    m_frontDone = 0;
    m_stoppedItself.store(false);
    return SoundResult::Ok;
}

SoundResult CPortAudioStream::CloseStream() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Control);
    if (m_stream == nullptr) {
        return SoundResult::NotOpen;
    }
    ResetStream();
    CPortAudioSession::Instance().CloseStream(m_stream);
    m_stream = nullptr;
    m_callback(m_messages.closed, m_instance, nullptr);
    return SoundResult::Ok;
}

SoundGlitches CPortAudioStream::StreamGlitches() const {
    return SoundGlitches{m_underflows.load(), m_overflows.load()};
}

SoundResult CPortAudioStream::Hold(SoundBuffer& buffer) {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Feeder | ThreadRole::Control);
    if (m_stream == nullptr) {
        return SoundResult::NotOpen;
    }
    if (m_held.load() == kMaxBuffers) {
        return SoundResult::DeviceFailure;
    }
    m_held.fetch_add(1);
    buffer.flags |= kSoundBufferQueued;
    m_ring.Push(&buffer);
    return SoundResult::Ok;
}

// With the control lock held: whether the running stream has ended though the callback did
// not end it. The callback marks its end before its last return, so it is read after the
// stream is seen inactive.
bool CPortAudioStream::EndedByFailure() {
    return m_running && Pa_IsStreamActive(m_stream) != 1 && !m_stoppedItself.load();
}

bool CPortAudioStream::EnsureRunning() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Feeder | ThreadRole::Control);
    std::atomic_thread_fence(std::memory_order_seq_cst); // pairs with TryStopItself's
    std::lock_guard lock(m_control);
    if (!m_failed && EndedByFailure()) {
        m_failed = true;
        m_startFailure =
            SoundFailure{SoundResult::DeviceFailure,
                         "the sound stream ended by itself: its sound server has gone"};
    }
    const bool stoppedItself = m_stoppedItself.exchange(false);
    if (m_failed || (m_running && !stoppedItself)) {
        return m_running && !m_failed;
    }
    if (m_running) {
        // Stopped by itself: PortAudio still counts it as started until it is stopped.
        Pa_AbortStream(m_stream);
    }
    m_freshStart.store(true, std::memory_order_release);
    const PaError error = Pa_StartStream(m_stream);
    m_running = error == paNoError;
    if (!m_running) {
        m_startFailure = SoundFailure{SoundResult::DeviceFailure, Pa_GetErrorText(error)};
    }
    return m_running;
}

std::optional<SoundFailure> CPortAudioStream::TakeStreamStartFailure() {
    std::lock_guard lock(m_control);
    return std::exchange(m_startFailure, std::nullopt);
}

void CPortAudioStream::AbortStream() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Control);
    std::lock_guard lock(m_control);
    if (m_running) {
        m_failed = m_failed || EndedByFailure();
        Pa_AbortStream(m_stream);
        m_running = false;
    }
}

void CPortAudioStream::HandBack(SoundBuffer* buffer) {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Callback | ThreadRole::Control);
    m_held.fetch_sub(1);
    ::HandBack(buffer, m_messages.done, m_callback, m_instance);
}

bool CPortAudioStream::TryStopItself() {
    AUDELO_THREAD_ROLE_CHECK(ThreadRole::Callback);
    // Either this sees the buffer a writer has just put in the ring, or the writer's
    // EnsureRunning sees the mark (both sides fence between their store and their load).
    m_stoppedItself.store(true);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_ring.Front() == nullptr) {
        return true;
    }
    // A buffer came: go on playing, unless the writer has taken the mark and restarts.
    return !m_stoppedItself.exchange(false);
}
