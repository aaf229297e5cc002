#pragma once

// What can go wrong while a WAV reader or writer is being made. Each is an empty type thrown by
// value; callers catch them all together and need nothing but the type.
namespace WaveErrors {

// Bytes 0..3 are not "RIFF", or the file cannot be opened or is shorter than 4 bytes.
class RiffDoesntMatch {};
// Bytes 8..11 are not "WAVE".
class WaveDoesntMatch {};
// Bytes 12..15 are not "fmt ".
class FmtDoesntMatch {};
// No data chunk header at offset 36 nor anywhere after it.
class DataDoesntMatch {};
// The output file cannot be created.
class FileOperation {};

} // namespace WaveErrors
