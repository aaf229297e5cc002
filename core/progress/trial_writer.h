// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/result.h"
#include "core/progress/trial_log.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace progress {

// Writes the trial log on a thread of its own, so that no caller waits for the disk or for
// another trainer's lock. Jobs run one at a time in the order they were submitted, so state that
// only jobs touch (a session number one job takes and later ones use) needs no lock. The log is
// opened at the first job; a log that cannot be opened fails that job and is tried again at the
// next. Each Append stays a synced transaction of its own. Destroying the writer runs every job
// already submitted before it returns: nothing accepted is dropped at exit.
class TrialWriter {
public:
    using Ticket = std::uint64_t;
    using Job = std::function<Status(TrialLog& log)>;
    // Told of each job's end on the writer's thread, in ticket order, before WaitFor and Written
    // see the job as ended: Done, or the LogError with the file and the cause. It must neither
    // throw nor wait for this writer.
    using Completion = std::function<void(Ticket ticket, const Status& status)>;

    // A counted answer waits this long for another's write lock (an import's piece, another
    // trainer's answer) before it is given up: off the window's thread, a wait costs nothing.
    static constexpr int kBusyTimeoutMs = 60000;

    TrialWriter(std::string path, TrialLog::Options options, Completion completion);
    TrialWriter(std::string path, Completion completion)
        : TrialWriter(std::move(path), TrialLog::Options{.busyTimeoutMs = kBusyTimeoutMs},
                      std::move(completion)) {}
    ~TrialWriter();
    TrialWriter(const TrialWriter&) = delete;
    TrialWriter& operator=(const TrialWriter&) = delete;

    // Queues the job and returns at once with its ticket; tickets count up from 1.
    Ticket Submit(Job job);
    Ticket Append(Trial trial);

    // Blocks until the job of the ticket has ended, failed or not; false if the deadline came
    // first.
    bool WaitFor(Ticket ticket, std::chrono::steady_clock::time_point deadline);
    // The highest ticket whose job has ended; 0 before the first.
    Ticket Written() const;

private:
    void Run();
    Status RunJob(const Job& job);

    const std::string m_path;
    const TrialLog::Options m_options;
    const Completion m_completion;
    std::unique_ptr<TrialLog> m_log; // the worker's alone

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_ended;
    std::deque<Job> m_jobs;
    Ticket m_submitted = 0;
    Ticket m_written = 0;
    bool m_stopping = false;
    std::thread m_worker; // last, so that it starts once the rest is made
};

} // namespace progress
