// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/portaudio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// After the last written byte has been heard the stream plays this much silence before it
// stops itself: stopping loses what the library still queues, so only silence may be lost.
constexpr double kIdleSecondsBeforeStop = 0.5;

} // namespace

CPortAudioOutput::CPortAudioOutput()
    : CPortAudioDevice(false, {SoundMessage::OutputOpened, SoundMessage::OutputClosed,
                               SoundMessage::OutputDone}) {}

CPortAudioOutput::~CPortAudioOutput() {
    Close();
}

int CPortAudioOutput::Process(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo& time) {
    auto* out = static_cast<std::uint8_t*>(output);
    const std::size_t total = static_cast<std::size_t>(frames) * m_frameBytes;
    const auto copy = [out](const SoundBuffer& buffer, std::uint32_t at, std::size_t blockAt,
                            std::size_t count) {
        std::memcpy(out + blockAt, buffer.data + at, count);
    };
    // A buffer wholly copied is heard once the DAC has played the block up to its end.
    const auto copied = [&](SoundBuffer* buffer, std::size_t blockEnd) {
        const double framesIn = std::ceil(static_cast<double>(blockEnd) / m_frameBytes);
        // Never full: no more buffers are held than the ring has room for.
        m_unheard.Push({buffer, time.outputBufferDacTime + framesIn / m_format.samplesPerSec});
    };
    const bool late = FollowDacTime(time.outputBufferDacTime, frames);
    const bool paused = m_paused.load();
    const std::size_t played = paused ? 0 : Pair(total, copy, copied);
    std::memset(out + played, m_format.bitsPerSample == 8 ? 0x80 : 0, total - played);
    // Silence went out in the middle of a sound: the writer was late (the last block ran dry),
    // or the server ran dry between two blocks of sound.
    if (played > 0 && (m_ranDry || (late && m_lastBlockFull))) {
        CountUnderflow();
    }
    m_lastBlockFull = played == total;
    if (played > 0 && !m_firstFrameOut) {
        // The block starts with the first frame: it reaches the DAC as far ahead of the stream's
        // present as the block's DAC time is, taken onto the steady clock read now.
        m_firstFrameOut = true;
        const double ahead = time.outputBufferDacTime > 0.0
                                 ? std::max(0.0, time.outputBufferDacTime - time.currentTime)
                                 : 0.0;
        const auto at = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(ahead));
        m_firstFrameNs.store(
            std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
    }
    m_ranDry = m_firstFrameOut && !paused && played < total;

    while (const auto* unheard = m_unheard.Front()) {
        if (unheard->dacEndTime > time.currentTime) {
            break;
        }
        SoundBuffer* heard = unheard->buffer;
        m_unheard.Pop();
        HandBack(heard);
    }

    const bool idle = played == 0 && m_unheard.Front() == nullptr && m_ring.Front() == nullptr;
    m_idleFrames = idle ? m_idleFrames + frames : 0;
    if (m_idleFrames >= kIdleSecondsBeforeStop * m_format.samplesPerSec && TryStopItself()) {
        m_idleFrames = 0;
        return paComplete;
    }
    return paContinue;
}

void CPortAudioOutput::HandBackTaken() {
    while (const auto* unheard = m_unheard.Front()) {
        SoundBuffer* buffer = unheard->buffer;
        m_unheard.Pop();
        HandBack(buffer);
    }
    m_idleFrames = 0;
    m_paused.store(false);
    m_firstFrameOut = false;
    m_ranDry = false;
    m_lastBlockFull = false;
    m_firstFrameNs.store(kNoFirstFrame);
}

std::optional<std::chrono::steady_clock::time_point> CPortAudioOutput::FirstFrameTime() const {
    const std::int64_t ns = m_firstFrameNs.load();
    if (ns == kNoFirstFrame) {
        return std::nullopt;
    }
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::nanoseconds(ns)));
}

// Where playback really begins: the first buffer written starts the stream (again, if it stopped
// itself after its idle half second). The engine's feeder writes through WriteAll.
SoundResult CPortAudioOutput::Write(SoundBuffer& buffer) {
    const SoundResult result = Hold(buffer);
    if (result == SoundResult::Ok && !m_paused.load()) {
        EnsureRunning();
    }
    return result;
}

// The stream starts once all of them are held: its first blocks take what is there, and would
// play silence for buffers written a moment later.
std::size_t CPortAudioOutput::WriteAll(SoundBuffer* const* buffers, std::size_t count) {
    std::size_t held = 0;
    while (held < count && Hold(*buffers[held]) == SoundResult::Ok) {
        ++held;
    }
    if (held > 0 && !m_paused.load()) {
        EnsureRunning();
    }
    return held;
}

SoundResult CPortAudioOutput::Pause() {
    if (!StreamOpen()) {
        return SoundResult::NotOpen;
    }
    m_paused.store(true);
    return SoundResult::Ok;
}

SoundResult CPortAudioOutput::Restart() {
    if (!StreamOpen()) {
        return SoundResult::NotOpen;
    }
    m_paused.store(false);
    return EnsureRunning() ? SoundResult::Ok : SoundResult::DeviceFailure;
}
