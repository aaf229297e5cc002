// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_buffer.h"

#include <cstdint>

// One audio buffer: the sound layer's buffer header, whose data pointer owns a byte array of
// the buffer size. Created zero-filled; the bytes themselves start uninitialised.
class CWaveHdr : public SoundBuffer {
public:
    explicit CWaveHdr(std::uint32_t size) { data = new std::uint8_t[size]; }
    ~CWaveHdr() { delete[] data; }
    CWaveHdr(const CWaveHdr&) = delete;
    CWaveHdr& operator=(const CWaveHdr&) = delete;
};
