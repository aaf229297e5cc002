// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quiz_session.h"

#include <utility>

// Runs the quiz as a small state machine that plays nothing itself. Start draws a target from a
// pool and opens the question; Guess, MissLate and Replay act on it and return tones for the
// caller to play. A right guess marks the question answered without closing it, while wrong and
// late answers leave it open for another attempt. The score is updated before the observer hears
// of an answer.
std::vector<int> BuildPool(const TickedGroups& ticked, int limit) {
    std::vector<int> pool;
    for (int group = 0; group < kToneGroupCount; ++group) {
        if (ticked[group]) {
            for (int subStep = 1; subStep <= limit; ++subStep) {
                pool.push_back(ToneIndex(group, subStep));
            }
        }
    }
    return pool;
}

// Repeats of one tone count as one: a pool holding the same tone twice still gives it, while two
// different tones of the group give nothing.
std::optional<int> OnlyToneOfGroup(const std::vector<int>& pool, int group) {
    std::optional<int> only;
    for (const int tone : pool) {
        if (ToneGroupOf(tone) == group) {
            if (only && *only != tone) {
                return std::nullopt;
            }
            only = tone;
        }
    }
    return only;
}

std::optional<int> CQuizSession::Start(const TickedGroups& ticked) {
    return Start(BuildPool(ticked, m_range));
}

std::optional<int> CQuizSession::Start(const std::vector<int>& pool) {
    m_testMode = false;
    m_answered = false;
    // Returns before the draw, which needs at least one entry; the previous target and pool stay
    // in place.
    if (pool.empty()) {
        m_awaitingGuess = false;
        return std::nullopt;
    }
    m_awaitingGuess = true;
    m_attempts = 0;
    m_pool = pool;
    m_target = pool[m_draw(static_cast<int>(pool.size()))];
    m_lastPlayed = m_target;
    return m_target;
}

GuessDecision CQuizSession::Guess(int toneIndex) {
    using Kind = GuessDecision::Kind;
    if (m_testMode) {
        m_lastPlayed = toneIndex;
        return {Kind::PlayTested, toneIndex};
    }
    if (!m_awaitingGuess) {
        return {Kind::PressStartFirst};
    }
    if (m_answered) {
        return {};
    }
    const bool correct = toneIndex == m_target;
    const CountedAnswer answer{m_target, toneIndex, ++m_attempts, correct};
    Count(answer);
    GuessDecision decision;
    if (correct) {
        m_answered = true;
        decision = {Kind::Right};
    } else {
        decision = {Kind::Wrong, toneIndex, m_lastPlayed, kWrongGuessPause};
    }
    // The decision is complete by now, so an observer that starts the next question cannot change
    // the tones it names.
    if (m_observer) {
        m_observer(answer);
    }
    return decision;
}

std::optional<int> CQuizSession::OnlyToneOfGroup(int group) const {
    if (!AwaitingAnswer()) {
        return std::nullopt;
    }
    return ::OnlyToneOfGroup(m_pool, group);
}

std::optional<int> CQuizSession::MissLate() {
    if (!AwaitingAnswer()) {
        return std::nullopt;
    }
    const CountedAnswer miss{m_target, -1, ++m_attempts, false, true};
    Count(miss);
    if (m_observer) {
        m_observer(miss);
    }
    m_lastPlayed = m_target;
    return m_target;
}

std::optional<int> CQuizSession::Replay() {
    // m_answered is not tested, so a question already answered right can still be replayed.
    if (!m_awaitingGuess) {
        return std::nullopt;
    }
    if (m_replayObserver) {
        m_replayObserver(m_target);
    }
    m_lastPlayed = m_target;
    return m_target;
}

bool CQuizSession::ToggleTestMode() {
    m_testMode = !m_testMode;
    return m_testMode;
}

void CQuizSession::SetRange(int limit) {
    m_range = limit;
    CloseQuestionAndTestMode();
}

void CQuizSession::CloseQuestionAndTestMode() {
    m_awaitingGuess = false;
    m_testMode = false;
}

// A wrong first guess and a right second one add 2 to the total, 1 to the right count and 1 to the
// questions, but 0 to the first-right count.
void CQuizSession::Count(const CountedAnswer& answer) {
    ++m_totalCount;
    m_rightCount += answer.correct ? 1 : 0;
    if (answer.attempt == 1) {
        ++m_questionCount;
        m_firstRightCount += answer.correct ? 1 : 0;
    }
}
