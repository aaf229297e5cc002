// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_input.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// An input device in memory: the test feeds it bytes with Capture, which fill the added
// buffers in order; a full buffer is handed back at once.
class CMemorySoundInput : public CSoundInput {
public:
    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult AddBuffer(SoundBuffer& buffer) override;
    SoundResult Start() override;
    SoundResult Stop() override;
    SoundResult Reset() override;
    SoundResult Close() override;

    void FailOpen(SoundResult result);
    // Makes every following Start fail with the given result (Ok to let it start again), the
    // refusal kept for TakeStartFailure.
    void FailStart(SoundResult result);
    std::optional<SoundFailure> TakeStartFailure() override;
    // Records the bytes while started; bytes arriving with no buffer to fill are lost, as on a
    // real input. Returns how many bytes were taken into buffers.
    std::size_t Capture(const std::vector<std::uint8_t>& bytes);

    struct Counts {
        int opens = 0;
        int closes = 0;
        int starts = 0;
        int resets = 0;
    };
    Counts GetCounts() const;
    bool IsOpen() const;
    bool IsStarted() const;
    SoundFormat LastFormat() const;
    std::size_t HeldCount() const;

private:
    void Report(const std::vector<SoundBuffer*>& done);

    mutable std::mutex m_lock;
    SoundResult m_openResult = SoundResult::Ok;
    SoundResult m_startResult = SoundResult::Ok;
    std::optional<SoundFailure> m_startFailure;
    bool m_open = false;
    bool m_started = false;
    SoundFormat m_format;
    SoundCallback m_callback = nullptr;
    void* m_instance = nullptr;
    std::deque<SoundBuffer*> m_held; // the front one is being filled
    Counts m_counts;
};
