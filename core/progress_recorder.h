// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial_log.h"
#include "core/progress/trial_writer.h"
#include "core/quiz_session.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The row a counted answer makes, without its session and set; `answerWindowMs` is the window
// the question was timed by, 0 for none.
progress::Trial TrialOf(const CountedAnswer& answer, std::int64_t timeMs, std::int64_t reactionMs,
                        progress::TrialMode mode, std::int64_t answerWindowMs);

// Keeps the counted answers in the trial log for one run of the trainer. Rows are written on a
// writer thread of their own, each synced in its own transaction, so the caller never waits
// for the disk or for another trainer's lock; what became of each row is collected for the
// caller's thread (TakeWritten). The log is opened at the first answer kept, and the run's
// session number taken then. A log that cannot be opened or written is given up for the rest
// of the run: its failure is reported once, and training goes on without it. The file itself
// is never deleted or replaced.
class CProgressRecorder {
public:
    using Ticket = progress::TrialWriter::Ticket;
    // What became of one row: written, or the failure that made the log be given up (told for
    // the first failing row only).
    struct Written {
        Ticket ticket;
        bool kept;
        std::optional<progress::LogError> failure;
    };

    explicit CProgressRecorder(std::string path) : m_path(std::move(path)) {}
    // Writes every row already taken before it returns.
    ~CProgressRecorder();
    CProgressRecorder(const CProgressRecorder&) = delete;
    CProgressRecorder& operator=(const CProgressRecorder&) = delete;

    const std::string& Path() const { return m_path; }
    bool Keeping() const { return m_keeping; }
    void SetKeeping(bool keeping) { m_keeping = keeping; }
    // How long an answer waits for another's write lock before the log is given up; set before
    // the first Record. TrialWriter::kBusyTimeoutMs by default.
    void SetPatience(std::chrono::milliseconds patience) { m_patience = patience; }
    // Whether the log failed and was given up for this run.
    bool GivenUp() const { return m_givenUp; }

    // Called on the writer's thread whenever a row's outcome is ready to be taken; it must not
    // wait for the recorder. Set before the first Record; cleared by StopNotices.
    void SetWrittenNotice(std::function<void()> notice);
    void StopNotices();

    // Takes one counted answer to be written as its own transaction, a row of the given mode; a
    // late miss (no answer within the answer window) as a row without a tone answered,
    // reactionMs being the window. `octave` is the octave the target sounded in and `timbre`
    // the instrument family of its set (empty for none); `cents` a sung answer's error; `preset`
    // the preset of a test's row and `levelDb` the level its target played at, when the test
    // varies it. Its ticket, or nothing when no row is written (not keeping, or given up).
    std::optional<Ticket> Record(const CountedAnswer& answer, const std::string& set,
                                 std::int64_t timeMs, std::int64_t reactionMs,
                                 progress::TrialMode mode, std::int64_t answerWindowMs,
                                 int octave = 4, const std::string& timbre = {},
                                 std::optional<double> cents = {}, const std::string& preset = {},
                                 std::optional<double> levelDb = {});
    // The outcomes of the rows written since the last call, in the order they were taken.
    std::vector<Written> TakeWritten();
    // Waits until every row taken so far is written (or the deadline): for what reads the log
    // and must see them all.
    bool Flush(std::chrono::steady_clock::time_point deadline);
    // A wait for every row taken so far, for a thread that must not go on before they are on
    // the disk (a sound that must not start before the answer it follows is safe); it waits
    // `patience` at most. Nothing to wait for gives a function that returns at once.
    std::function<void()> WaitForRowsTaken(std::chrono::milliseconds patience) const;

    // The answers from now until EndOwnSession go to a session of their own, taken at the
    // first of them (an assessment's rows are then exactly its session's); the run's session
    // is used again after it.
    void StartOwnSession();
    void EndOwnSession();

    // The log for the Progress window and for forgetting, opened for the purpose on the
    // caller's thread beside the writer's (also after the log was given up, so the user sees
    // why it fails now).
    progress::Result<progress::TrialLog*> Log();
    // This run's session number, once an answer has been kept.
    std::optional<std::int64_t> Session() const;

private:
    // Shared with the writer's jobs and reports, which may outlive the recorder while a play
    // waiting for the writer holds it.
    struct Shared {
        // Touched by the writer's jobs only, one at a time.
        std::optional<std::int64_t> runSession;
        std::optional<std::int64_t> ownSession;
        int ownRound = 0;
        // Set by the first row that fails: the rows taken before it was known are not written
        // either, as the log is given up for the run.
        bool givenUp = false;
        // The run's session number for the caller's thread; 0 before the first row.
        std::atomic<std::int64_t> publishedSession{0};

        std::mutex lock; // guards what follows
        std::vector<Written> written;
        std::function<void()> notice;
    };

    std::string m_path;
    bool m_keeping = true;
    std::chrono::milliseconds m_patience{progress::TrialWriter::kBusyTimeoutMs};
    bool m_givenUp = false;
    std::unique_ptr<progress::TrialLog> m_log;
    bool m_inOwnSession = false;
    int m_ownRound = 0;
    Ticket m_lastTicket = 0;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::shared_ptr<progress::TrialWriter> m_writer;
};
