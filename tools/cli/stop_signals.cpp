// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/stop_signals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace stop_signals {

namespace {

// Nothing clears this again, so a stop once asked for stands until the process ends.
std::atomic<bool> g_stopRequested{false};
// Nanoseconds of the monotonic clock when the last continue came; 0 when it has been taken.
std::atomic<std::int64_t> g_continuedAt{0};
// A handler may interrupt the very thread that is using the value; with a hidden lock it could
// then wait for itself.
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
// The line the second signal prints, made before any signal can come.
char g_atOnceLine[256] = {};

void OnStop(int signal) {
    // The exchange sets the flag and tells in one step whether it was set already, so only the
    // first signal goes through quietly. After that, write and _exit are used because they may be
    // called from a handler; SIGINT, number 2, ends with status 130.
    if (g_stopRequested.exchange(true)) {
        const ssize_t ignored = ::write(STDERR_FILENO, g_atOnceLine, std::strlen(g_atOnceLine));
        static_cast<void>(ignored);
        ::_exit(128 + signal);
    }
}

// clock_gettime is safe in a signal handler.
void OnContinue(int) {
    g_continuedAt.store(MonotonicNow().count());
}

} // namespace

void Handle(const char* program) {
    std::snprintf(g_atOnceLine, sizeof g_atOnceLine,
                  "%s: stopped at once by a second signal; the file holds what was written\n",
                  program);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnStop;
    // The flags are still zero here, so a blocking call that one of these signals interrupts can
    // return EINTR instead of being restarted.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaction(signal, &action, nullptr);
    }
    action.sa_handler = OnContinue;
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, nullptr);
    sigset_t continueSignal;
    sigemptyset(&continueSignal);
    sigaddset(&continueSignal, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &continueSignal, nullptr);
    action.sa_flags = 0;
    action.sa_handler = SIG_IGN;
    for (const int signal : {SIGXFSZ, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopRequested() {
    return g_stopRequested.load();
}

std::optional<std::chrono::nanoseconds> TakeContinued() {
    // Reads and clears in one step, so a continue that arrives in between is not lost.
    const std::int64_t at = g_continuedAt.exchange(0);
    return at != 0 ? std::optional(std::chrono::nanoseconds(at)) : std::nullopt;
}

std::chrono::nanoseconds MonotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace stop_signals

CDeadline::CDeadline(std::chrono::seconds limit, std::string message) {
    m_watch = std::thread([this, limit, message = std::move(message)] {
        std::unique_lock lock(m_lock);
        // False only when the limit has passed with m_finished still unset; an early wake-up just
        // goes on waiting.
        if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::fflush(stderr);
            ::_exit(1);
        }
    });
}

CDeadline::~CDeadline() {
    {
        // Setting the flag under the lock keeps the notification from falling between the
        // watcher's check and its wait.
        std::lock_guard lock(m_lock);
        m_finished = true;
    }
    m_done.notify_one();
    m_watch.join();
}
