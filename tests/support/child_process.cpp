// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// Starts one child at a time and follows it by polling. Spawn records the process id, Running
// collects the exit status once the child has ended, and Wait, Signal and the destructor all go
// through Running. A positive m_pid thus means a child not yet collected, and -1 as a status means
// that none is known. POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

// An inherited entry whose name is also in `extra` is dropped, so that the child doesn't see the
// name twice with two values.
std::vector<std::string> MergedEnvironment(const CChildProcess::Environment& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (extra.count(text.substr(0, text.find('='))) == 0) {
            merged.push_back(text);
        }
    }
    for (const auto& [name, value] : extra) {
        merged.push_back(name + "=" + value);
    }
    return merged;
}

// The pointers lead into the strings themselves, which must outlive the spawn call unchanged. The
// closing null marks the end of the list, as the exec family expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Follows the shell's convention: a child killed by SIGKILL (9) gives 137. No ended child gives
// -1, which stays free for "still running".
int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

CChildProcess::~CChildProcess() {
    if (m_pid > 0) {
        Signal(SIGKILL);
    }
}

bool CChildProcess::Spawn(const std::vector<std::string>& argv, const Environment& extra,
                          const std::string& outputPath) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = MergedEnvironment(extra);
    auto argumentPointers = Pointers(arguments);
    auto environmentPointers = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = outputPath.empty() ? "/dev/null" : outputPath;
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Duplicating after the open makes both streams share one file offset, so they don't overwrite
    // each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int error = posix_spawnp(&m_pid, arguments[0].c_str(), &actions, nullptr,
                                   argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        m_pid = -1;
        return false;
    }
    m_status = -1;
    return true;
}

bool CChildProcess::Running() {
    if (m_pid <= 0) {
        return false;
    }
    int status = 0;
    // A successful waitpid frees the process id for reuse, so it is forgotten at once and a later
    // Signal can't hit a stranger.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = ExitStatus(status);
        m_pid = -1;
        return false;
    }
    return true;
}

int CChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

int CChildProcess::Signal(int signal, std::chrono::milliseconds limit) {
    if (!Running()) {
        return m_status;
    }
    kill(m_pid, signal);
    const int status = Wait(limit);
    if (status != -1) {
        return status;
    }
    kill(m_pid, SIGKILL);
    return Wait(std::chrono::seconds(5));
}

int CChildProcess::Run(const std::vector<std::string>& argv, const Environment& extra,
                       std::chrono::milliseconds limit, const std::string& outputPath) {
    CChildProcess child;
    if (!child.Spawn(argv, extra, outputPath)) {
        return -1;
    }
    const int status = child.Wait(limit);
    // The child is killed and collected, yet the caller still gets -1, not the 137 of the kill.
    if (status == -1) {
        child.Signal(SIGKILL);
    }
    return status;
}
