// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/child_process.h"

#include <chrono>
#include <string>

// A private JACK server on its dummy back end (no sound card), under a name of its own so that
// it never meets another test's server or a user's. Its name is set in this process
// (JACK_DEFAULT_SERVER) from construction on, so every JACK client of the process reaches it;
// its chatter goes nowhere.
class CPrivateJackServer {
public:
    CPrivateJackServer();
    // Stops the server and puts the environment back.
    ~CPrivateJackServer();
    CPrivateJackServer(const CPrivateJackServer&) = delete;
    CPrivateJackServer& operator=(const CPrivateJackServer&) = delete;

    // Starts the server, with its period in frames, and waits until a client can open.
    bool Start(int framesPerPeriod = 1024,
               std::chrono::milliseconds limit = std::chrono::seconds(20));
    void Stop();
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::string m_savedName;
    bool m_hadName = false;
    CChildProcess m_server;
};
