// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_buffer.h"
#include "platform/sound/sound_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Underflows and overflows a device's stream has reported since the device was opened: blocks
// the device had to play or record without the data being there in time.
struct SoundGlitches {
    std::uint64_t underflows = 0;
    std::uint64_t overflows = 0;
    // An input's frames that arrived while it held no buffer to take them (its buffers were
    // not handed back in time), and the frames it had recorded when the latest such loss began.
    std::uint64_t lostFrames = 0;
    std::uint64_t recordedBeforeLastLoss = 0;
};

// What output and input devices share: opening for a format with a callback, preparing
// buffers, resetting and closing.
class CSoundDevice {
public:
    virtual ~CSoundDevice() = default;

    // Opens the default device for the format. Anything but Ok leaves the device closed, and
    // LastFailure tells why.
    virtual SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) = 0;
    // Stops at once and hands back every buffer still held, each exactly once, in the order
    // given, also when the device has failed. The device stays open.
    virtual SoundResult Reset() = 0;
    // Closes the device; it accepts a device that is not open. Buffers still held are
    // handed back first.
    virtual SoundResult Close() = 0;

    // A device without a stream of its own reports none.
    virtual SoundGlitches Glitches() const { return {}; }

    // The cause of the last failed start of the device's stream, once: the next call has
    // nothing until another start fails. An output's stream starts on the thread that writes.
    virtual std::optional<SoundFailure> TakeStartFailure() { return std::nullopt; }

    SoundResult Prepare(SoundBuffer& buffer) {
        buffer.flags |= kSoundBufferPrepared;
        buffer.flags &= ~kSoundBufferDone;
        return SoundResult::Ok;
    }
    SoundResult Unprepare(SoundBuffer& buffer) {
        buffer.flags &= ~kSoundBufferPrepared;
        return SoundResult::Ok;
    }

    // The cause of the last open that failed. Read on the thread that opens the device.
    const SoundFailure& LastFailure() const { return m_lastFailure; }

protected:
    // Keeps the cause of a failed open and returns its result.
    SoundResult Failed(SoundResult result, std::string detail) {
        m_lastFailure = SoundFailure{result, std::move(detail)};
        return result;
    }

private:
    SoundFailure m_lastFailure;
};

// Hands a buffer back: it is marked done and no longer queued, then reported.
inline void HandBack(SoundBuffer* buffer, SoundMessage message, SoundCallback callback,
                     void* instance) {
    buffer->flags = (buffer->flags & ~kSoundBufferQueued) | kSoundBufferDone;
    callback(message, instance, buffer);
}

// Hands buffers back, in order.
inline void HandBack(const std::vector<SoundBuffer*>& done, SoundMessage message,
                     SoundCallback callback, void* instance) {
    for (SoundBuffer* buffer : done) {
        HandBack(buffer, message, callback, instance);
    }
}
