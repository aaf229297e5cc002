// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Recording set files stored without loss in a quarter to a half of a WAV file's size, through
// libsndfile's FLAC encoder at its highest compression.
namespace flac_writer {

// Writes 16-bit mono `samples` at `sampleRate` into a FLAC file at `path`, replacing any file
// there. Throws WaveErrors::FileOperation when the file cannot be created and std::runtime_error
// when it cannot be written whole.
void Write(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
           std::uint32_t sampleRate);

} // namespace flac_writer
