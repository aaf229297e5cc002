// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quiz_environment.h"
#include "core/tone_vocabulary.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Which tone groups the user has ticked, Do to Si.
using TickedGroups = std::array<bool, kToneGroupCount>;

// Sub-steps 1 to `limit` of every ticked group, as tone indices, group by group in chromatic
// order.
std::vector<int> BuildPool(const TickedGroups& ticked, int limit);

// The one tone of `group` in the pool, when it holds exactly one of that group's sub-steps.
std::optional<int> OnlyToneOfGroup(const std::vector<int>& pool, int group);

// The draw: a position in a pool of `poolSize` (at least 1) entries. Replaceable, so that a
// course can weigh its tones and tests can fix the draws (FairDraw by default).
using PoolDraw = std::function<int(int poolSize)>;

// One guess that counted towards the score.
struct CountedAnswer {
    int target;  // tone index of the question
    int answer;  // tone index guessed
    int attempt; // 1 for the question's first counted guess, then 2, 3, ...
    bool correct;
    bool late = false; // no answer within the answer window (`answer` is then -1)
};

// After a wrong guess the chosen tone sounds, then, this long after, the question's.
inline constexpr std::chrono::milliseconds kWrongGuessPause{1500};

// What the window is to do about a frequency button pressed.
struct GuessDecision {
    enum class Kind {
        PressStartFirst, // no question and no Test mode: say so
        PlayTested,      // Test mode: play `play`
        Ignored,         // the question has been answered already
        Right,           // counted right
        Wrong,           // counted wrong: play `play`, and after `pause` play `then`
    };
    Kind kind = Kind::Ignored;
    int play = -1;
    int then = -1;
    std::chrono::milliseconds pause{0};
};

// The quiz without its window: the range, the pool and its draw, the open question, Test mode,
// the score, and what a guess leads to. The window shows and plays what it decides.
class CQuizSession {
public:
    explicit CQuizSession(PoolDraw draw) : m_draw(std::move(draw)) {}

    void SetDraw(PoolDraw draw) { m_draw = std::move(draw); }
    // Told of every guess that counted, as it is counted.
    void SetAnswerObserver(std::function<void(const CountedAnswer&)> observer) {
        m_observer = std::move(observer);
    }

    // Leaves Test mode and opens a question on a tone drawn from the pool of the ticked groups
    // within the range: the tone to play. Nothing, and no question, when nothing is ticked.
    std::optional<int> Start(const TickedGroups& ticked);
    // The same on a pool of tone indices given whole (a course's level).
    std::optional<int> Start(const std::vector<int>& pool);
    GuessDecision Guess(int toneIndex);
    // The answer window ran out: counts a miss and returns the question's tone to play again;
    // nothing when no question awaits an answer.
    std::optional<int> MissLate();
    // The question's tone, to hear again: not an answer, not counted. Nothing without a question.
    std::optional<int> Replay();
    // Told of every replay, with the question's tone.
    void SetReplayObserver(std::function<void(int target)> observer) {
        m_replayObserver = std::move(observer);
    }
    // The one tone of `group` the open question may be, when the pool it was drawn from holds
    // exactly one of that group; nothing when no question awaits an answer.
    std::optional<int> OnlyToneOfGroup(int group) const;
    // Whether a question is open, unanswered, outside Test mode.
    bool AwaitingAnswer() const { return m_awaitingGuess && !m_answered && !m_testMode; }
    // Switches Test mode; whether it is now on. The open question stays open.
    bool ToggleTestMode();
    // Sets the range (sub-steps 1 to `limit`), closes the question and leaves Test mode.
    void SetRange(int limit);
    // Closes the question and leaves Test mode.
    void CloseQuestionAndTestMode();
    void CloseQuestion() { m_awaitingGuess = false; }
    void LeaveTestMode() { m_testMode = false; }

    int Range() const { return m_range; }
    int RightCount() const { return m_rightCount; }
    int TotalCount() const { return m_totalCount; }
    // Questions with a counted answer, and those whose first answer was right: the score a
    // learner reads, as the progress log counts it. The rest of the answers were retries.
    int QuestionCount() const { return m_questionCount; }
    int FirstRightCount() const { return m_firstRightCount; }
    // Counted answers to the open question so far.
    int Attempts() const { return m_attempts; }
    bool TestMode() const { return m_testMode; }
    int Target() const { return m_target; }

private:
    void Count(const CountedAnswer& answer);

    PoolDraw m_draw;
    std::function<void(const CountedAnswer&)> m_observer;
    std::function<void(int)> m_replayObserver;
    bool m_testMode = false;
    bool m_awaitingGuess = false;
    bool m_answered = false;
    int m_range = kSubStepCount;
    int m_rightCount = 0;
    int m_totalCount = 0;
    int m_questionCount = 0;
    int m_firstRightCount = 0;
    int m_attempts = 0;
    int m_target = 0;
    // The pool the open question was drawn from.
    std::vector<int> m_pool;
    // The tone played last for the quiz (a question or a tested tone): a wrong guess plays it
    // again after its pause.
    int m_lastPlayed = 0;
};
