// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Signals for a tool whose output is valid at every moment. The first Ctrl+C (or hang-up,
// termination, quit) asks the tool to finish cleanly; a second one ends it at once, with status
// 128 + the signal, even while it waits on a sound server that does not answer.
namespace stop_signals {

// Installs the handlers; `program` names the tool in the line the second signal prints. A write
// past a file size limit, or into a closed pipe, then fails like any other write instead of
// killing the process. The continue signal is blocked in the calling thread, and so in every
// thread made after it: only a CProcessStops takes it, on a thread of its own. Call it before
// the process makes any thread.
void Handle(const char* program);
// Whether a stop has been asked for.
bool StopRequested();
// When the process was last continued (after Ctrl+Z or SIGSTOP), as a reading of
// MonotonicNow, once: the next call has nothing until it is continued again.
std::optional<std::chrono::nanoseconds> TakeContinued();
// The monotonic clock, the one the handler of the continue signal can read.
std::chrono::nanoseconds MonotonicNow();

} // namespace stop_signals

// Ends the process with status 1 and a message when it is still alive `limit` after being made
// and not yet destroyed: for calls into the sound layer that may wait for ever on a sound server
// that has stopped answering.
class CDeadline {
public:
    CDeadline(std::chrono::seconds limit, std::string message);
    ~CDeadline();
    CDeadline(const CDeadline&) = delete;
    CDeadline& operator=(const CDeadline&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};
