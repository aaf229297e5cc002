// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// One buffer as the sound device layer sees it. The engine hands these to a device and gets
// each back once, through the device's callback. The device never owns the bytes.
struct SoundBuffer {
    std::uint8_t* data = nullptr;
    std::uint32_t bufferLength = 0;  // bytes to play, or capacity to fill when recording
    std::uint32_t bytesRecorded = 0; // set by an input device when it hands the buffer back
    std::uintptr_t user = 0;
    std::uint32_t flags = 0;
    std::uint32_t loops = 0;
    SoundBuffer* next = nullptr;
    std::uintptr_t reserved = 0;
};

// Flag bits of SoundBuffer::flags.
inline constexpr std::uint32_t kSoundBufferDone = 1;     // handed back by the device
inline constexpr std::uint32_t kSoundBufferPrepared = 2; // prepared for a device
inline constexpr std::uint32_t kSoundBufferQueued = 16;  // held by a device
