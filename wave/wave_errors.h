// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What can go wrong while a WAV reader or writer is being made. Each is thrown by value; callers
// catch them all together, and only the encoding error carries anything beyond its type.
namespace WaveErrors {

// Bytes 0..3 are not "RIFF", or the file cannot be opened or is shorter than 4 bytes.
class RiffDoesntMatch {};
// Bytes 8..11 are not "WAVE".
class WaveDoesntMatch {};
// No fmt chunk: the chunk sizes lead to none, and bytes 12..15 are not "fmt ".
class FmtDoesntMatch {};
// No data chunk: the chunk sizes lead to none, and there is no data chunk header at offset 36
// nor anywhere after it.
class DataDoesntMatch {};
// The output file cannot be created.
class FileOperation {
public:
    // The system's error number of the open that failed.
    int error = 0;
};
// The samples are not integer PCM (floating point, A-law, a compressed encoding...): played as
// PCM they would be loud noise, so such a file is never played.
class NotIntegerPcm {
public:
    // The fmt chunk's format tag; for the extensible format, the tag its subformat stands for.
    std::uint16_t formatTag = 0;
    // The fmt chunk declares the extensible format.
    bool extensible = false;
    // An extensible format whose subformat is missing or not one of the tag-based ones.
    bool unknownSubformat = false;
};

} // namespace WaveErrors
