// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/process_stops.h"

#include "tools/cli/stop_signals.h"

#include <signal.h>

#include <utility>

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(10);
// A continue signal sent to a process that was not stopped leaves no gap worth a word.
constexpr auto kShortestStop = std::chrono::milliseconds(200);

} // namespace

CProcessStops::CProcessStops()
    : m_lastLook(Clock::now()), m_lastLookMonotonic(stop_signals::MonotonicNow()) {
    m_watch = std::thread([this] { Watch(); });
}

CProcessStops::~CProcessStops() {
    {
        std::lock_guard lock(m_lock);
        m_done = true;
    }
    m_wake.notify_one();
    m_watch.join();
}

std::vector<CProcessStops::Stop> CProcessStops::Take() {
    std::unique_lock lock(m_lock);
    const std::uint64_t after = m_looks;
    m_lookAsked = true;
    m_wake.notify_one();
    m_looked.wait(lock, [&] { return m_looks != after; });
    return std::exchange(m_stops, {});
}

void CProcessStops::Watch() {
    sigset_t continueSignal;
    sigemptyset(&continueSignal);
    sigaddset(&continueSignal, SIGCONT);
    pthread_sigmask(SIG_UNBLOCK, &continueSignal, nullptr);
    std::unique_lock lock(m_lock);
    while (!m_done) {
        m_wake.wait_for(lock, kLookInterval, [this] { return m_done || m_lookAsked; });
        Look();
        m_lookAsked = false;
        ++m_looks;
        m_looked.notify_all();
    }
}

// A continue taken here was handled on this thread after its previous look, so that look came
// before the stop.
void CProcessStops::Look() {
    const Clock::time_point now = Clock::now();
    const std::chrono::nanoseconds nowMonotonic = stop_signals::MonotonicNow();
    if (const auto continued = stop_signals::TakeContinued();
        continued && *continued - m_lastLookMonotonic > kShortestStop) {
        m_stops.push_back({m_lastLook, std::chrono::duration_cast<Clock::duration>(
                                           *continued - m_lastLookMonotonic)});
    }
    m_lastLook = now;
    m_lastLookMonotonic = nowMonotonic;
}
