// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_writer.h"

#include <exception>
#include <utility>

namespace progress {

// Hands jobs from callers to one worker thread through a queue guarded by a mutex. Submit numbers
// and queues a job; Run takes the oldest, runs it through RunJob, reports its status and then
// advances m_written, which WaitFor sleeps on. The destructor sets the stop flag and joins once
// the queue is drained.
TrialWriter::TrialWriter(std::string path, TrialLog::Options options, Completion completion)
    : m_path(std::move(path)), m_options(options), m_completion(std::move(completion)),
      m_worker([this] { Run(); }) {}

TrialWriter::~TrialWriter() {
    {
        // Set under the mutex, so the worker cannot miss the flag between testing its condition
        // and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_one();
    m_worker.join();
}

TrialWriter::Ticket TrialWriter::Submit(Job job) {
    Ticket ticket = 0;
    {
        // Queuing and numbering share one critical section, so queue order and ticket order agree;
        // Run relies on this when it derives a job's ticket by counting.
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ticket = ++m_submitted;
    }
    m_queued.notify_one();
    return ticket;
}

TrialWriter::Ticket TrialWriter::Append(Trial trial) {
    return Submit([trial = std::move(trial)](TrialLog& log) { return log.Append(trial); });
}

bool TrialWriter::WaitFor(Ticket ticket, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_until(lock, deadline, [&] { return m_written >= ticket; });
}

TrialWriter::Ticket TrialWriter::Written() const {
    const std::lock_guard lock(m_mutex);
    return m_written;
}

void TrialWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            return; // stopping, with every job done
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        const Ticket ticket = m_written + 1;
        // Unlocked for the job and its report, so that Submit and Written can take the mutex
        // meanwhile.
        lock.unlock();
        const Status status = RunJob(job);
        if (m_completion) {
            m_completion(ticket, status);
        }
        lock.lock();
        m_written = ticket;
        // Waiters may hold different tickets, so all are woken to test their own.
        m_ended.notify_all();
    }
}

Status TrialWriter::RunJob(const Job& job) {
    if (!m_log) {
        auto opened = TrialLog::Open(m_path, m_options);
        if (!opened) {
            return opened.error();
        }
        m_log = std::move(opened.value());
    }
    // A job that throws (out of memory) fails alone instead of ending the program with the jobs
    // behind it.
    try {
        return job(*m_log);
    } catch (const std::exception& failure) {
        return LogError{m_path, failure.what()};
    }
}

} // namespace progress
