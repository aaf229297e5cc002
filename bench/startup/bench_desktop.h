// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"

#include <filesystem>
#include <string>

// A private desktop for benchmarks that launch the trainer: a temporary folder with a recording
// set and a settings file naming it, a private sound server and a private X server, and the
// environment programs are launched in, so the trainer opens as on a user's desktop.
class CBenchDesktop {
public:
    CBenchDesktop() = default;
    // Removes the folder.
    ~CBenchDesktop();
    CBenchDesktop(const CBenchDesktop&) = delete;
    CBenchDesktop& operator=(const CBenchDesktop&) = delete;

    // False, with the cause on stderr, when the folder or a server could not be made.
    bool Start(const std::string& name);
    CXClient& Client() { return m_client; }
    const CChildProcess::Environment& Environment() const { return m_environment; }

private:
    std::filesystem::path m_folder;
    CPrivatePulseServer m_pulse;
    CPrivateXServer m_x;
    CXClient m_client;
    CChildProcess::Environment m_environment;
};
