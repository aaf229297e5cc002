// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress_recorder.h"

#include "core/progress/trial.h"

#include <algorithm>
#include <utility>

// Turns counted answers into log rows and follows them across two threads. Record builds a row
// with TrialOf and submits a job; on the writer's thread the job picks or starts a session and
// appends, and the completion stores the outcome in the state both sides share, then calls the
// notice. TakeWritten brings the outcomes back to the caller's thread, where a failure stops
// further recording. Flush and WaitForRowsTaken wait on the ticket of the last row submitted.
progress::Trial TrialOf(const CountedAnswer& answer, std::int64_t timeMs, std::int64_t reactionMs,
                        progress::TrialMode mode, std::int64_t answerWindowMs) {
    progress::Trial trial;
    trial.timeMs = timeMs;
    trial.mode = mode;
    trial.target = Tone::OfIndex(answer.target);
    // A question that ran out of time is kept as a late miss, with no tone answered.
    if (!answer.late) {
        trial.answer = Tone::OfIndex(answer.answer);
    }
    trial.attempt = answer.attempt;
    trial.correct = answer.correct;
    // A question left open for more than a day keeps a day, rather than lose the answer.
    trial.reactionMs = std::min(reactionMs, progress::kLongestReactionMs);
    trial.late = answer.late;
    trial.answerWindowMs = answerWindowMs;
    return trial;
}

// The notice goes first: rows still queued are written while the writer is torn down, and their
// completions would otherwise still call it.
CProgressRecorder::~CProgressRecorder() {
    StopNotices();
}

void CProgressRecorder::SetWrittenNotice(std::function<void()> notice) {
    std::lock_guard lock(m_shared->lock);
    m_shared->notice = std::move(notice);
}

// The completion calls the notice with the same lock held, so this returns after a call in
// progress has ended, and no call of the old notice follows.
void CProgressRecorder::StopNotices() {
    SetWrittenNotice(nullptr);
}

// A failed open leaves m_log empty, so the next call tries again. The pointer returned stays owned
// by the recorder.
progress::Result<progress::TrialLog*> CProgressRecorder::Log() {
    if (!m_log) {
        auto opened = progress::TrialLog::Open(m_path);
        if (!opened) {
            return opened.error();
        }
        m_log = std::move(opened.value());
    }
    return m_log.get();
}

std::optional<std::int64_t> CProgressRecorder::Session() const {
    const std::int64_t session = m_shared->publishedSession.load(std::memory_order_acquire);
    return session > 0 ? std::optional<std::int64_t>(session) : std::nullopt;
}

// The new round number makes its first job drop the previous own session: in the second round a
// job carrying 2 finds 1 in the shared state, resets ownSession and starts another.
void CProgressRecorder::StartOwnSession() {
    m_inOwnSession = true;
    ++m_ownRound;
}

void CProgressRecorder::EndOwnSession() {
    m_inOwnSession = false;
}

std::optional<CProgressRecorder::Ticket>
CProgressRecorder::Record(const CountedAnswer& answer, const std::string& set, std::int64_t timeMs,
                          std::int64_t reactionMs, progress::TrialMode mode,
                          std::int64_t answerWindowMs, int octave, const std::string& timbre,
                          std::optional<double> cents, const std::string& preset,
                          std::optional<double> levelDb) {
    if (!m_keeping || m_givenUp) {
        return std::nullopt;
    }
    if (!m_writer) {
        m_writer = std::make_shared<progress::TrialWriter>(
            m_path,
            progress::TrialLog::Options{.busyTimeoutMs = static_cast<int>(m_patience.count())},
            [shared = m_shared](Ticket ticket, const progress::Status& status) {
                if (!status) {
                    shared->givenUp = true;
                }
                std::lock_guard lock(shared->lock);
                shared->written.push_back(
                    {ticket, static_cast<bool>(status),
                     status ? std::nullopt : std::optional<progress::LogError>(status.error())});
                if (shared->notice) {
                    shared->notice();
                }
            });
    }
    progress::Trial trial = TrialOf(answer, timeMs, reactionMs, mode, answerWindowMs);
    trial.set = set;
    trial.octave = octave;
    trial.cents = cents;
    trial.timbre = timbre;
    trial.preset = preset;
    trial.levelDb = levelDb;
    // Which session the row goes to is decided now; the number is taken by the first job that
    // needs it, on the writer's thread, where every later job reads it.
    const bool own = m_inOwnSession;
    const int ownRound = m_ownRound;
    m_lastTicket = m_writer->Submit([shared = m_shared, own, ownRound, trial = std::move(trial)](
                                        progress::TrialLog& log) mutable -> progress::Status {
        // Can be reached even after a failed open, as RunJob tries again for the next job; without
        // this test a later success would write rows after a gap.
        if (shared->givenUp) {
            return progress::LogError{log.Path(), "given up after an earlier failure"};
        }
        if (own && shared->ownRound != ownRound) {
            shared->ownSession.reset();
            shared->ownRound = ownRound;
        }
        std::optional<std::int64_t>& session = own ? shared->ownSession : shared->runSession;
        if (!session) {
            auto started = log.StartSession(trial.timeMs);
            if (!started) {
                return started.error();
            }
            session = started.value();
            if (!own) {
                // Pairs with the acquire load in Session on the caller's thread. An own session's
                // number is not published.
                shared->publishedSession.store(*session, std::memory_order_release);
            }
        }
        trial.session = *session;
        return log.Append(trial);
    });
    return m_lastTicket;
}

std::vector<CProgressRecorder::Written> CProgressRecorder::TakeWritten() {
    std::vector<Written> taken;
    {
        std::lock_guard lock(m_shared->lock);
        taken.swap(m_shared->written);
    }
    // The first failure gives the log up; rows taken before it was known fail quietly.
    for (Written& written : taken) {
        if (!written.kept) {
            // Of three failures taken together, the first keeps its error and sets m_givenUp; the
            // other two come back with kept false and no error.
            if (m_givenUp) {
                written.failure.reset();
            }
            m_givenUp = true;
        }
    }
    return taken;
}

bool CProgressRecorder::Flush(std::chrono::steady_clock::time_point deadline) {
    return !m_writer || m_writer->WaitFor(m_lastTicket, deadline);
}

std::function<void()>
CProgressRecorder::WaitForRowsTaken(std::chrono::milliseconds patience) const {
    if (!m_writer || m_writer->Written() >= m_lastTicket) {
        return [] {};
    }
    // The closure shares ownership of the writer and fixes the ticket: rows recorded later are not
    // waited for, and the patience counts from the moment the closure is called, not from when it
    // is made.
    return [writer = m_writer, ticket = m_lastTicket, patience] {
        writer->WaitFor(ticket, std::chrono::steady_clock::now() + patience);
    };
}
