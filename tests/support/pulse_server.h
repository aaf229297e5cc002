// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/child_process.h"

#include <chrono>
#include <string>

// A private PulseAudio server with one null sink ("out", 44100 Hz, stereo) in a temporary
// folder, for tests that need real sound. Its monitor ("out.monitor") is the default source,
// so whatever is played can be recorded back bit for bit.
//
// The server's environment (Environment) must be in place before the sound layer first opens
// a device: apply it to this process (ApplyToThisProcess) or pass it to a child program.
class CPrivatePulseServer {
public:
    // Makes the folder and the client configuration; starts nothing. Throws std::system_error
    // when they cannot be made.
    CPrivatePulseServer();
    // Stops the server and removes the folder.
    ~CPrivatePulseServer();
    CPrivatePulseServer(const CPrivatePulseServer&) = delete;
    CPrivatePulseServer& operator=(const CPrivatePulseServer&) = delete;

    // Starts the server and waits until it answers. It can be started again after Stop/Kill,
    // in the same folder.
    bool Start(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Ends the server by its process id (SIGTERM) and waits for it.
    void Stop();
    // Kills the server at once (SIGKILL), as a crash would.
    void Kill();
    bool Running();
    // Stops the server's process (SIGSTOP), as a hung server or a suspended machine is, and
    // lets it go on (SIGCONT). Stop and Kill let a frozen server go on first.
    void Freeze();
    void Thaw();

    const std::string& Folder() const { return m_folder; }
    // The variables that make clients (PortAudio through ALSA, pactl, paplay) use this server.
    const CChildProcess::Environment& Environment() const { return m_environment; }
    // Sets those variables in this process.
    void ApplyToThisProcess() const;
    // Runs a client program (pactl, paplay, parec...) against this server to its end.
    int RunClient(const std::vector<std::string>& argv,
                  std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    std::string m_folder;
    CChildProcess::Environment m_environment;
    CChildProcess m_server;
};
