// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_output.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// An output device that hands buffers back late, as a real device may: a reset returns at once,
// and the buffers it cut off come back from the device's own thread a while afterwards. Until
// then the device still holds them. It plays nothing by itself.
class CLateSoundOutput : public CSoundOutput {
public:
    explicit CLateSoundOutput(std::chrono::milliseconds handBackDelay);
    ~CLateSoundOutput() override;

    SoundResult Open(const SoundFormat& format, SoundCallback callback, void* instance) override;
    SoundResult Write(SoundBuffer& buffer) override;
    SoundResult Pause() override;
    SoundResult Restart() override;
    SoundResult Reset() override;
    SoundResult Close() override;

    // Called on the writing thread with each buffer written, before the device holds it.
    void OnWrite(std::function<void(const SoundBuffer&)> observer);
    // Buffers written and not yet handed back, those a reset cut off included.
    std::size_t HeldCount() const;

private:
    void HandBackLater(std::vector<SoundBuffer*> buffers);
    void JoinHandBack();

    const std::chrono::milliseconds m_delay;
    mutable std::mutex m_lock;
    bool m_open = false;
    SoundCallback m_callback = nullptr;
    void* m_instance = nullptr;
    std::function<void(const SoundBuffer&)> m_observer;
    std::vector<SoundBuffer*> m_held;
    std::size_t m_returning = 0;
    std::thread m_handBack;
};
