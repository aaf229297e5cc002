// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failure.h"

#include <string>
#include <utility>
#include <variant>

namespace progress {

// Why the log or a CSV file could not be used: the file and the cause as the library or the
// system words it ("database is locked", "No space left on device").
using LogError = Failure;

// A value or the error that prevented it.
template <typename T> class Result {
public:
    Result(T value) : m_content(std::move(value)) {}
    Result(LogError error) : m_content(std::move(error)) {}

    bool ok() const { return m_content.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(m_content); }
    const T& value() const { return std::get<0>(m_content); }
    const LogError& error() const { return std::get<1>(m_content); }

private:
    std::variant<T, LogError> m_content;
};

struct Done {};
using Status = Result<Done>;

} // namespace progress
