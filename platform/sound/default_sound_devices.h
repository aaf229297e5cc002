// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_input.h"
#include "platform/sound/sound_output.h"

#include <memory>
#include <string>
#include <vector>

// The system's default sound output and input, as the wave devices take them. The one place a
// program gets a real device; each call makes a new, closed one.
std::shared_ptr<CSoundOutput> MakeDefaultSoundOutput();
std::shared_ptr<CSoundInput> MakeDefaultSoundInput();
// The input device of that name, as the sound layer lists it; the default for an empty name.
std::shared_ptr<CSoundInput> MakeSoundInput(const std::string& device);
// The names of the devices that can record, the system's default first.
std::vector<std::string> SoundInputNames();
