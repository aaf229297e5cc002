// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// What can go wrong while a WAV reader or writer is being made. Each is thrown by value and
// tells the file and the cause in plain words (what() is "<file>: <cause>"); callers may catch
// them all together as FileError, or as std::runtime_error.
namespace WaveErrors {

class FileError : public std::runtime_error {
public:
    FileError(const std::string& file, const std::string& cause)
        : std::runtime_error(file + ": " + cause), m_file(file), m_cause(cause) {}

    // The path the reader or writer was given.
    const std::string& File() const { return m_file; }
    // Why, starting lower-case: "no data chunk", "cannot open: No such file or directory".
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_file;
    std::string m_cause;
};

// Bytes 0..3 are not "RIFF", or the file cannot be opened, is not a regular file or is empty.
class RiffDoesntMatch : public FileError {
public:
    using FileError::FileError;
};
// Bytes 8..11 are not "WAVE".
class WaveDoesntMatch : public FileError {
public:
    using FileError::FileError;
};
// No fmt chunk: the chunk sizes lead to none, and bytes 12..15 are not "fmt ".
class FmtDoesntMatch : public FileError {
public:
    using FileError::FileError;
};
// No data chunk: the chunk sizes lead to none, and there is no data chunk header at offset 36
// nor anywhere after it.
class DataDoesntMatch : public FileError {
public:
    using FileError::FileError;
};
// The output file cannot be created.
class FileOperation : public FileError {
public:
    FileOperation(const std::string& file, const std::string& cause, int systemError)
        : FileError(file, cause), error(systemError) {}

    // The system's error number of the open that failed.
    int error = 0;
};
// The samples are not integer PCM (floating point, A-law, a compressed encoding...): played as
// PCM they would be loud noise, so such a file is never played.
class NotIntegerPcm : public FileError {
public:
    using FileError::FileError;

    // The fmt chunk's format tag; for the extensible format, the tag its subformat stands for.
    std::uint16_t formatTag = 0;
    // The fmt chunk declares the extensible format.
    bool extensible = false;
    // An extensible format whose subformat is missing or not one of the tag-based ones.
    bool unknownSubformat = false;
};

} // namespace WaveErrors
