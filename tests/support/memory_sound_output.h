// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// An output device in memory for exact checks of the engine. It keeps a copy of every buffer
// written and plays at the pace the test sets: by hand (PlayBuffers), or at once on Write.
class CMemorySoundOutput : public CSoundOutput {
public:
    enum class Pace {
        Manual,  // buffers are played only by PlayBuffers
        Instant, // each buffer is played as soon as it is written (unless paused)
    };

    explicit CMemorySoundOutput(Pace pace = Pace::Manual);

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult Write(SoundBuffer& buffer) override;
    // Notes how many buffers came together, then writes them one by one.
    std::size_t WriteAll(SoundBuffer* const* buffers, std::size_t count) override;
    SoundResult Pause() override;
    SoundResult Restart() override;
    SoundResult Reset() override;
    SoundResult Close() override;

    // Controls for the test.
    void SetPace(Pace pace);
    // Makes every following Open fail with the given result (Ok to let it succeed again).
    void FailOpen(SoundResult result);
    // The device dies: it keeps what it holds and plays nothing more until it is reset.
    void Die();
    // Makes the stream refuse to start with the given result (Ok to let it start again): a
    // buffer written is held but not played, and the refusal is kept for TakeStartFailure.
    void FailStart(SoundResult result);
    std::optional<SoundFailure> TakeStartFailure() override;
    // Plays up to `count` of the held buffers, oldest first, unless paused. Returns how many.
    std::size_t PlayBuffers(std::size_t count);

    // What the test can look at.
    struct Counts {
        int opens = 0; // successful opens
        int closes = 0;
        int resets = 0;
        int pauses = 0;
    };
    Counts GetCounts() const;
    bool IsOpen() const;
    SoundFormat LastFormat() const;
    std::size_t HeldCount() const;
    // How many buffers each WriteAll gave, in order.
    std::vector<std::size_t> WriteAllCounts() const;
    // The bytes of every buffer written, in order, one entry per buffer.
    std::vector<std::vector<std::uint8_t>> Written() const;
    // The bytes of every buffer played to its end (not those handed back by a reset), joined.
    std::vector<std::uint8_t> Played() const;
    // What a stream of whole frames makes of the played bytes: when a buffer ends inside a frame
    // and no other buffer is held behind it (the workers were held up), the rest of that frame
    // is played as silence and the next buffer starts a new frame.
    std::vector<std::uint8_t> Heard() const;
    // Forgets what was written and played (counts stay).
    void ClearRecord();

private:
    std::size_t PlayLocked(std::size_t count, std::vector<SoundBuffer*>& done);
    void Report(const std::vector<SoundBuffer*>& done);

    mutable std::mutex m_lock;
    Pace m_pace;
    SoundResult m_openResult = SoundResult::Ok;
    SoundResult m_startResult = SoundResult::Ok;
    std::optional<SoundFailure> m_startFailure;
    bool m_open = false;
    bool m_paused = false;
    bool m_dead = false;
    SoundFormat m_format;
    SoundCallback m_callback = nullptr;
    void* m_instance = nullptr;
    std::vector<std::size_t> m_writeAllCounts;
    std::deque<SoundBuffer*> m_held;
    Counts m_counts;
    std::vector<std::vector<std::uint8_t>> m_written;
    std::vector<std::uint8_t> m_played;
    std::vector<std::uint8_t> m_heard;
};
