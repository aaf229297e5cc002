// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// A child program started with extra environment variables, its output going to a file.
class CChildProcess {
public:
    using Environment = std::map<std::string, std::string>;

    CChildProcess() = default;
    ~CChildProcess(); // kills a child still running
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts `argv[0]`, searched on PATH, with the current environment plus `extra`; its
    // standard output and error go to `outputPath` (or /dev/null when empty).
    bool Spawn(const std::vector<std::string>& argv, const Environment& extra,
               const std::string& outputPath = {});
    bool Running();
    pid_t Pid() const { return m_pid; }
    // Waits for the child to end; -1 when it is still running after `limit`.
    int Wait(std::chrono::milliseconds limit);
    // Sends the signal, then waits for the child to end (SIGKILL if it outlives `limit`).
    int Signal(int signal, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Runs a program to its end; its exit status, or -1 when it did not end within `limit`.
    static int Run(const std::vector<std::string>& argv, const Environment& extra,
                   std::chrono::milliseconds limit = std::chrono::seconds(10),
                   const std::string& outputPath = {});

private:
    pid_t m_pid = -1;
    int m_status = -1;
};
