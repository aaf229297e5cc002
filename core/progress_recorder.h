// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial_log.h"
#include "core/quiz_session.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The row a counted answer makes, without its session and set.
progress::Trial TrialOf(const CountedAnswer& answer, std::int64_t timeMs, std::int64_t reactionMs,
                        std::string_view mode);

// Keeps the quiz's counted answers in the trial log for one run of the trainer. The log is
// opened at the first answer kept, and the run's session number taken then. A log that cannot
// be opened or written is given up for the rest of the run: its failure is reported once, and
// training goes on without it. The file itself is never deleted or replaced.
class CProgressRecorder {
public:
    explicit CProgressRecorder(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }
    bool Keeping() const { return m_keeping; }
    void SetKeeping(bool keeping) { m_keeping = keeping; }
    // Whether the log failed and was given up for this run.
    bool GivenUp() const { return m_givenUp; }

    // Writes one counted answer as its own transaction, a row of the given mode; a late miss
    // (no answer within the answer window) as a row without a tone answered, reactionMs being
    // the window. The failure that made the log be given up, the first time only; nothing
    // otherwise (also when not keeping, or given up before).
    std::optional<progress::LogError> Record(const CountedAnswer& answer, const std::string& set,
                                             std::int64_t timeMs, std::int64_t reactionMs,
                                             std::string_view mode = "quiz");

    // The answers from now until EndOwnSession go to a session of their own, taken at the
    // first of them (an assessment's rows are then exactly its session's); the run's session
    // is used again after it.
    void StartOwnSession();
    void EndOwnSession();

    // The log for the Progress window and for forgetting: the one in use, or else one opened
    // for the purpose (also after the log was given up, so the user sees why it fails now).
    progress::Result<progress::TrialLog*> Log();
    // This run's session number, once an answer has been kept.
    std::optional<std::int64_t> Session() const { return m_session; }

private:
    progress::Status EnsureSession(std::optional<std::int64_t>& session, std::int64_t timeMs);

    std::string m_path;
    bool m_keeping = true;
    bool m_givenUp = false;
    std::unique_ptr<progress::TrialLog> m_log;
    std::optional<std::int64_t> m_session;
    bool m_inOwnSession = false;
    std::optional<std::int64_t> m_ownSession;
};
