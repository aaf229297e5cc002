// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_device.h"

// The sound input: fills buffers in the order added and hands each back exactly once, with
// SoundMessage::InputData and its count of recorded bytes.
class CSoundInput : public CSoundDevice {
public:
    // Adds a prepared buffer to be filled after those added before it. A device that is not
    // open refuses it (NotOpen) and will never hand it back.
    virtual SoundResult AddBuffer(SoundBuffer& buffer) = 0;
    // Starts recording into the added buffers.
    virtual SoundResult Start() = 0;
    // Stops recording: the buffer being filled is handed back with what it holds; the empty
    // ones stay with the device.
    virtual SoundResult Stop() = 0;
};
