// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/quiz_session.h"
#include "core/sing/sing_detector.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace session {

// Sing's effects: what the window does for the mode.
namespace sing_effect {
// The input opens (the mode begins) or closes (it ends); nothing it hears is kept.
struct Listen {
    bool on;
    bool operator==(const Listen&) const = default;
};
// "Sing: Fa#": the named tone; the window counts the reaction from now. What the input heard
// before is forgotten, a sound that goes on included; but right after an answer (the test's
// next tone) the sound answered is let end first.
struct Prompt {
    int tone;
    bool afterAnswer = false;
    bool operator==(const Prompt&) const = default;
};
// The word for what was heard instead of a held tone; the question stays open.
struct ShowHeard {
    sing::Heard heard;
    bool operator==(const ShowHeard&) const = default;
};
// The verdict: the tone sung, right or wrong, and cents from the named tone.
struct ShowVerdict {
    int target;
    int sung;
    int octave;
    double cents;
    bool correct;
    bool operator==(const ShowVerdict&) const = default;
};
// With feedback on: the named tone in the octave sung.
struct PlayNamed {
    int tone;
    int octave;
    bool operator==(const PlayNamed&) const = default;
};
// The verdict as a row of the log.
struct KeepSungRow {
    ShowVerdict verdict;
    std::int64_t reactionMs;
    bool operator==(const KeepSungRow&) const = default;
};
// No tone group is ticked: the pool is empty.
struct ChooseToneFirst {
    bool operator==(const ChooseToneFirst&) const = default;
};
// The production test begins or ends: its rows go to a session of their own meanwhile, and
// nothing but its end asks for the next tone.
struct Testing {
    bool on;
    bool operator==(const Testing&) const = default;
};
// The test's question `asked` (from 1) of `total`, after its Prompt.
struct ShowTestStep {
    int asked;
    int total;
    bool operator==(const ShowTestStep&) const = default;
};
} // namespace sing_effect

// The production test's outcome: each named tone's verdict in the order asked.
struct SingTestResult {
    std::vector<sing_effect::ShowVerdict> answers;

    int Right() const;
    // The mean distance from the named tones, whichever way; none without answers.
    std::optional<double> MeanAbsoluteCents() const;
    bool operator==(const SingTestResult&) const = default;
};

namespace sing_effect {
// The test has heard every tone: its result, the first verdict shown.
struct ShowTestResult {
    SingTestResult result;
    bool operator==(const ShowTestResult&) const = default;
};
} // namespace sing_effect

using SingEffect =
    std::variant<sing_effect::Listen, sing_effect::Prompt, sing_effect::ShowHeard,
                 sing_effect::ShowVerdict, sing_effect::PlayNamed, sing_effect::KeepSungRow,
                 sing_effect::ChooseToneFirst, sing_effect::Testing, sing_effect::ShowTestStep,
                 sing_effect::ShowTestResult>;
using SingEffects = std::vector<SingEffect>;

// Sing without its window: a tone named from the pool, what the input heard taken as the answer
// to it, each verdict once. The sung pitch is named as the nearest of the sub-steps the range
// holds (with range 1, the nearest semitone), octave ignored; it is right when that is the
// named tone. Reads no clock: the window gives reaction times.
// The production test names each of the twelve tones (sub-step 1) once, in an order drawn, and
// takes the nearest semitone sung as the answer; it shows no verdict and plays nothing until
// the last tone is answered, then its result. Ending Sing ends a test unscored.
class CSingSession {
public:
    explicit CSingSession(PoolDraw draw) : m_draw(std::move(draw)) {}

    bool On() const { return m_on; }
    // The named tone awaiting its answer.
    std::optional<int> Named() const { return m_named; }

    // The mode begins: the input opens and the first tone is named.
    SingEffects Begin(const TickedGroups& ticked, int range);
    // Start (or N): the next tone, also when the last one is unanswered.
    SingEffects Next(const TickedGroups& ticked, int range);
    // What the input heard; `reactionMs` from the prompt to the onset.
    SingEffects Heard(const sing::SingOutcome& outcome, std::int64_t reactionMs, bool feedback);
    SingEffects End();

    // The production test, in place of any tone named before; Sing begins if it had not.
    SingEffects BeginTest();
    bool TestRunning() const { return m_test.has_value(); }

private:
    struct Test {
        std::vector<int> order;
        SingTestResult result;
    };
    void Name(const TickedGroups& ticked, int range, SingEffects& out);
    void NameTestTone(SingEffects& out);
    SingEffects TestHeard(const sing_effect::ShowVerdict& verdict, std::int64_t reactionMs);

    PoolDraw m_draw;
    bool m_on = false;
    std::optional<int> m_named;
    int m_range = 1;
    std::optional<Test> m_test;
};

} // namespace session
