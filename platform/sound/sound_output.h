// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_device.h"

#include <chrono>
#include <cstddef>
#include <optional>

// The sound output: plays buffers in the order written and reports each one back exactly once,
// with SoundMessage::OutputDone, when it has been heard or a reset cut it off.
class CSoundOutput : public CSoundDevice {
public:
    // Queues a prepared buffer behind those written before it; playback starts with the first.
    // A device that is not open refuses the buffer (NotOpen) and will never hand it back.
    virtual SoundResult Write(SoundBuffer& buffer) = 0;
    // Queues several prepared buffers in order, as Write does, so that playback starting with
    // the first finds the others there already. How many were queued: none after a refused one.
    virtual std::size_t WriteAll(SoundBuffer* const* buffers, std::size_t count) {
        std::size_t queued = 0;
        while (queued < count && Write(*buffers[queued]) == SoundResult::Ok) {
            ++queued;
        }
        return queued;
    }
    // Holds the output (silence) without losing or reporting buffers.
    virtual SoundResult Pause() = 0;
    // Resumes after Pause with no gap in the data. DeviceFailure when the stream cannot start
    // again; TakeStartFailure tells why.
    virtual SoundResult Restart() = 0;

    // When the first frame written since the device was opened or last reset reaches the
    // output, on the steady clock; nothing before it has been handed to the stream, or when
    // the device cannot tell. May be called from any thread.
    virtual std::optional<std::chrono::steady_clock::time_point> FirstFrameTime() const {
        return std::nullopt;
    }
};
