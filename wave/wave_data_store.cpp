// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_data_store.h"

void CWaveDataStore::Write(const std::uint8_t*, const std::uint32_t&) {}

// Reporting zero bytes tells the caller that the block was left unfilled.
void CWaveDataStore::Read(std::uint8_t*, std::uint32_t& length) {
    length = 0;
}
