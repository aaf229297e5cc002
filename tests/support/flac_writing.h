// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Writes a FLAC file for tests through libsndfile: `samples` interleaved signed integers of
// `bits` (8, 16 or 24) bits. Throws std::runtime_error when it cannot.
void WriteFlac(const std::string& path, const std::vector<int>& samples, int bits, int channels,
               int samplesPerSec);
