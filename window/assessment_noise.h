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

// The template of this run's noise folder in tempFolder (for QTemporaryDir): the process id in
// its name lets a later run tell a folder left behind by a trainer that was killed.
std::string NoiseFolderTemplate(const std::string& tempFolder);
// Removes from tempFolder the noise folders of this user's trainers that no longer run, with
// the noise in them: what a killed trainer leaves behind.
void RemoveStaleNoiseFolders(const std::string& tempFolder);
