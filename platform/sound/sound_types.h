// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

struct SoundBuffer;

// A PCM format: 8-bit unsigned, or 16-, 24- or 32-bit signed little-endian, interleaved.
struct SoundFormat {
    std::uint32_t samplesPerSec = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t channels = 0;
};

// Result of a device operation. Only opening can fail in a way the engine looks at.
enum class SoundResult {
    Ok = 0,
    NoDevice,      // no default device, or no sound server
    BadFormat,     // a format the library or the device refuses
    NotOpen,       // the device is not open
    DeviceFailure, // the library reported another error
};

// Why an operation failed: the layer's result and, where the library gave one, its own words.
struct SoundFailure {
    SoundResult result = SoundResult::Ok;
    std::string detail;
};

// What a device tells its callback.
enum class SoundMessage {
    OutputOpened,
    OutputClosed,
    OutputDone, // an output buffer has been played (or handed back by a reset)
    InputOpened,
    InputClosed,
    InputData, // an input buffer has been filled (or handed back early)
};

// The callback a device calls, on a thread of its own, with the instance value given at open.
using SoundCallback = void (*)(SoundMessage message, void* instance, SoundBuffer* buffer);
