// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound/sound_types.h"
#include "wave/wave_errors.h"

#include <string>

// The tools' words for what went wrong with a sound.

// What a refused encoding is, e.g. "A-law" or "extensible format, subformat IEEE float".
std::string EncodingName(const WaveErrors::NotIntegerPcm& error);

// Why a device did not open, e.g. "no sound output (PortAudio: Device unavailable)", naming the
// format when the device refused it. `device` is "output" or "input".
std::string DescribeOpenFailure(const SoundFailure& failure, const char* device,
                                const SoundFormat& format);
