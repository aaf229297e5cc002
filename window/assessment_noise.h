// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"

#include <chrono>
#include <string>

// The noise played between the questions of "Test yourself": broadband (white) noise at a
// moderate level, about -20 dB below full scale, faded in and out so it starts and ends without
// a click. It wipes out the echo of the last tone, which could otherwise serve as a reference.

// Writes the noise, `length` long, as a 16-bit mono WAV file at 44100 Hz. False when the file
// cannot be written.
bool WriteAssessmentNoise(const std::string& path,
                          std::chrono::milliseconds length = kAssessmentNoiseLength);
