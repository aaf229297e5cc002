// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// A sound output that passes everything to another one and counts the bytes of the buffers
// it hands back, so a caller can tell when a sound has been heard. Buffers cut off by a reset
// are counted too: a reset comes only when the sound is closed.
class CWatchedOutput : public CSoundOutput {
public:
    explicit CWatchedOutput(std::shared_ptr<CSoundOutput> output) : m_output(std::move(output)) {}

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult Write(SoundBuffer& buffer) override;
    std::size_t WriteAll(SoundBuffer* const* buffers, std::size_t count) override {
        return m_output->WriteAll(buffers, count);
    }
    SoundResult Pause() override { return m_output->Pause(); }
    SoundResult Restart() override { return m_output->Restart(); }
    SoundResult Reset() override { return m_output->Reset(); }
    SoundResult Close() override { return m_output->Close(); }
    SoundGlitches Glitches() const override { return m_output->Glitches(); }
    std::optional<SoundFailure> TakeStartFailure() override { return m_output->TakeStartFailure(); }

    std::uint64_t BytesPlayed() const { return m_played.load(); }

private:
    static void Forward(SoundMessage message, void* instance, SoundBuffer* buffer);

    std::shared_ptr<CSoundOutput> m_output;
    SoundCallback m_callback = nullptr;
    void* m_instance = nullptr;
    std::atomic<std::uint64_t> m_played{0};
};
