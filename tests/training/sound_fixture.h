// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/training/trainer_window.h"

#include <string>
#include <vector>

// A trainer window whose wave folder holds every file the program plays: the 72 catalogue
// files and the 13 interval files, each 0.1 s of 8-bit mono at 8000 Hz (one buffer of the
// player) filled with a byte that tells it apart.
class SoundTest : public TrainerWindowTest {
protected:
    void SetUp() override;

    // Writes `name` into the wave folder: `bytes` samples, all `value`.
    void WriteWave(const std::string& name, int value, std::size_t bytes = kOneBuffer);
    // The byte that tells a file apart: its tone index + 1, or 73.. for the interval files.
    static int ValueOf(const std::string& name);
    // The file of each buffer the output received, in order, by the byte it was filled with.
    std::vector<int> Played() const;
    // Waits (with a generous limit, handling events) until the output received `count` buffers.
    bool WaitForBuffers(std::size_t count);

    static constexpr std::size_t kOneBuffer = 800;
    static const std::vector<std::string> kIntervalFiles;
};
