// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress_recorder.h"

#include "core/progress/trial.h"

#include <utility>

progress::Trial TrialOf(const CountedAnswer& answer, std::int64_t timeMs, std::int64_t reactionMs,
                        std::string_view mode) {
    progress::Trial trial;
    trial.timeMs = timeMs;
    trial.mode = mode;
    trial.target = progress::StemOfTone(answer.target);
    // A question that ran out of time is kept as a late miss, with no tone answered.
    if (!answer.late) {
        trial.answer = progress::StemOfTone(answer.answer);
    }
    trial.attempt = answer.attempt;
    trial.correct = answer.correct;
    trial.reactionMs = reactionMs;
    trial.late = answer.late;
    return trial;
}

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

void CProgressRecorder::StartOwnSession() {
    m_inOwnSession = true;
    m_ownSession.reset();
}

void CProgressRecorder::EndOwnSession() {
    m_inOwnSession = false;
    m_ownSession.reset();
}

progress::Status CProgressRecorder::EnsureSession(std::optional<std::int64_t>& session,
                                                  std::int64_t timeMs) {
    if (session) {
        return progress::Done{};
    }
    auto log = Log();
    if (!log) {
        return log.error();
    }
    auto started = log.value()->StartSession(timeMs);
    if (!started) {
        return started.error();
    }
    session = started.value();
    return progress::Done{};
}

std::optional<progress::LogError>
CProgressRecorder::Record(const CountedAnswer& answer, const std::string& set, std::int64_t timeMs,
                          std::int64_t reactionMs, std::string_view mode) {
    if (!m_keeping || m_givenUp) {
        return std::nullopt;
    }
    std::optional<std::int64_t>& session = m_inOwnSession ? m_ownSession : m_session;
    progress::Status status = EnsureSession(session, timeMs);
    if (status) {
        progress::Trial trial = TrialOf(answer, timeMs, reactionMs, mode);
        trial.session = *session;
        trial.set = set;
        status = m_log->Append(trial);
    }
    if (status) {
        return std::nullopt;
    }
    m_givenUp = true;
    m_log.reset();
    return status.error();
}
