// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_device.h"
#include "platform/sound/spsc_ring.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// The plumbing the PortAudio output and input share: one callback stream on the system's
// default device, opened, started, aborted and closed here; the ring of buffers written or
// added and not yet wholly played or filled; the count of buffers held; failure tracking;
// handing buffers back; the underflows and overflows the stream reports, and those an output's
// timing shows.
//
// The callback (Process) runs on PortAudio's thread. It takes no lock and allocates nothing:
// besides its own state it touches only atomics and lock-free rings (the ring of held buffers,
// and an output's ring of buffers played but not yet heard), and it hands finished buffers
// straight back through the device's callback, which in the engine only adds to an atomic
// count. The engine's feeder writes or adds buffers; its controlling thread starts, stops,
// restarts, resets and closes. Restart, and an input's Stop, may run while the feeder writes or
// adds: starting and aborting the stream are serialised by the stream-control lock, which the
// callback never takes. Reset and Close come only once the feeder has parked.
class CPortAudioStream {
public:
    // At most this many buffers are held at once; more are refused. The engine has eight.
    static constexpr std::size_t kMaxBuffers = 8;

    CPortAudioStream(const CPortAudioStream&) = delete;
    CPortAudioStream& operator=(const CPortAudioStream&) = delete;

protected:
    struct Messages {
        SoundMessage opened;
        SoundMessage closed;
        SoundMessage done;
    };

    CPortAudioStream(bool input, Messages messages, std::string inputDevice = {})
        : m_input(input), m_inputDevice(std::move(inputDevice)), m_messages(messages) {}
    ~CPortAudioStream() = default;

    // Closes what is open first. Anything but Ok leaves the stream closed, and says why.
    SoundFailure OpenStream(const SoundFormat& format, SoundCallback callback, void* instance);
    // Aborts the stream and hands back every buffer held, each once, in the order given:
    // those the callback has finished with but not yet handed back first (HandBackTaken),
    // then the ring. The stream stays open and starts again with the next EnsureRunning.
    SoundResult ResetStream();
    // Resets, then closes.
    SoundResult CloseStream();
    SoundGlitches StreamGlitches() const;
    std::optional<SoundFailure> TakeStreamStartFailure();
    bool StreamOpen() const { return m_stream != nullptr; }

    // Holds a buffer behind those held before it. NotOpen when the stream is not open,
    // DeviceFailure when kMaxBuffers are held; either way the buffer is not held.
    SoundResult Hold(SoundBuffer& buffer);
    // Starts the stream unless it runs; a stream that stopped itself starts afresh, and a
    // failed one stays stopped, holding what is written to it until a reset. Whether it runs.
    bool EnsureRunning();
    // Stops the stream at once; when this returns the callback has returned for the last time.
    void AbortStream();
    // Marks a buffer done and no longer queued and reports it.
    void HandBack(SoundBuffer* buffer);
    // For the callback: counts a block the stream played without the data being there in time.
    void CountUnderflow();
    // For the callback of an output, on each block: whether it reaches the DAC later than the
    // block before it ended there, i.e. the server played silence of its own between them.
    bool FollowDacTime(double dacTime, unsigned long frames);
    // For the callback of an output idle long enough: whether to end the stream now. Not when
    // a buffer has been held meanwhile; if one is held just after, its EnsureRunning finds the
    // stream stopped by itself and starts it afresh.
    bool TryStopItself();

    // The callback's work on one block of frames.
    virtual int Process(const void* input, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo& time) = 0;
    // With the stream aborted: hands back, in order, the buffers taken from the ring and not
    // yet handed back, and forgets the callback's own state. A device that hands every buffer
    // back as it leaves the ring has none.
    virtual void HandBackTaken() {}

    // For the callback: pairs up to `total` bytes of the stream's block with the held buffers,
    // oldest first, and returns how many it paired. For each piece, move(buffer, at, blockAt,
    // count) copies `count` bytes between the buffer at `at` and the block at `blockAt`; a
    // buffer completed leaves the ring, then goes to done(buffer, end of its piece in the block).
    template <class Move, class Done> std::size_t Pair(std::size_t total, Move move, Done done) {
        std::size_t paired = 0;
        while (paired < total) {
            const auto* front = m_ring.Front();
            if (front == nullptr) {
                break;
            }
            SoundBuffer* buffer = *front;
            const std::size_t count =
                std::min<std::size_t>(buffer->bufferLength - m_frontDone, total - paired);
            move(*buffer, m_frontDone, paired, count);
            paired += count;
            m_frontDone += static_cast<std::uint32_t>(count);
            if (m_frontDone == buffer->bufferLength) {
                m_ring.Pop();
                m_frontDone = 0;
                done(buffer, paired);
            }
        }
        return paired;
    }

    // Held buffers not yet wholly played or recorded, oldest first. The callback consumes it.
    CSpscRing<SoundBuffer*, kMaxBuffers> m_ring;
    // Bytes of the ring's front buffer already played or recorded; the callback's own.
    std::uint32_t m_frontDone = 0;
    SoundFormat m_format;
    unsigned m_frameBytes = 0;

private:
    static int Callback(const void* input, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags status,
                        void* userData);
    bool EndedByFailure();

    const bool m_input;
    // An input's device by name; the default for none.
    const std::string m_inputDevice;
    const Messages m_messages;
    PaStream* m_stream = nullptr;
    SoundCallback m_callback = nullptr;
    void* m_instance = nullptr;
    std::atomic<std::size_t> m_held{0};

    // Serialises starting, aborting and closing.
    std::mutex m_control;
    bool m_running = false;
    // Why the last start failed, until taken; under the control lock.
    std::optional<SoundFailure> m_startFailure;
    // The stream ended without being asked to: its sound server went away. It is never started
    // again, since PortAudio's start then waits for ever on a thread that could not start it.
    bool m_failed = false;
    // The callback ended the stream (set before its last return).
    std::atomic<bool> m_stoppedItself{false};

    // A block reaching the DAC this much later than the previous one ended: the server ran dry.
    // Above the jitter of the time the server reports (up to about 10 ms on a busy machine).
    static constexpr double kDacLateness = 0.015;
    // Set by each start of the stream, taken by the callback: the DAC time starts afresh.
    std::atomic<bool> m_freshStart{false};
    // The callback's own: when the block after the last one should reach the DAC; 0 unknown.
    double m_expectedDacTime = 0.0;

    std::atomic<std::uint64_t> m_underflows{0};
    std::atomic<std::uint64_t> m_overflows{0};
};

// A PortAudio device: the sound layer's interface `Api` on the shared stream plumbing.
template <class Api> class CPortAudioDevice : public Api, protected CPortAudioStream {
public:
    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override {
        SoundFailure failure = OpenStream(format, callback, instance);
        if (failure.result != SoundResult::Ok) {
            return this->Failed(failure.result, std::move(failure.detail));
        }
        return SoundResult::Ok;
    }
    SoundResult Reset() override { return ResetStream(); }
    SoundResult Close() override { return CloseStream(); }
    SoundGlitches Glitches() const override { return StreamGlitches(); }
    std::optional<SoundFailure> TakeStartFailure() override { return TakeStreamStartFailure(); }

protected:
    CPortAudioDevice(bool input, Messages messages, std::string inputDevice = {})
        : CPortAudioStream(input, messages, std::move(inputDevice)) {}
};
