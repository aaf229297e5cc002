// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/sing_session.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace session {

using namespace sing_effect;

int SingTestResult::Right() const {
    return static_cast<int>(std::count_if(
        answers.begin(), answers.end(), [](const ShowVerdict& answer) { return answer.correct; }));
}

std::optional<double> SingTestResult::MeanAbsoluteCents() const {
    if (answers.empty()) {
        return std::nullopt;
    }
    // Signs are dropped before the sum, so that +30 and -10 cents average 20 and do not partly
    // cancel to 10.
    const double sum = std::accumulate(
        answers.begin(), answers.end(), 0.0,
        [](double so, const ShowVerdict& answer) { return so + std::abs(answer.cents); });
    return sum / static_cast<double>(answers.size());
}

// Keeps the range for Heard, which names the sung pitch by it. With an empty pool no tone stays
// named, so Heard ignores what comes in.
void CSingSession::Name(const TickedGroups& ticked, int range, SingEffects& out) {
    m_range = range;
    const std::vector<int> pool = BuildPool(ticked, range);
    if (pool.empty()) {
        m_named.reset();
        out.emplace_back(ChooseToneFirst{});
        return;
    }
    m_named = pool[static_cast<std::size_t>(m_draw(static_cast<int>(pool.size())))];
    out.emplace_back(Prompt{*m_named});
}

SingEffects CSingSession::Begin(const TickedGroups& ticked, int range) {
    SingEffects out;
    if (!m_on) {
        m_on = true;
        out.emplace_back(Listen{true});
    }
    Name(ticked, range, out);
    return out;
}

SingEffects CSingSession::Next(const TickedGroups& ticked, int range) {
    if (!m_on || m_test) {
        return {};
    }
    SingEffects out;
    Name(ticked, range, out);
    return out;
}

SingEffects CSingSession::Heard(const sing::SingOutcome& outcome, std::int64_t reactionMs,
                                bool feedback) {
    // A verdict clears the named tone, so further sounds give nothing until another tone is named.
    if (!m_on || !m_named) {
        return {};
    }
    if (!outcome.tone) {
        return {ShowHeard{outcome.heard}};
    }
    const sing::NamedPitch sung = sing::NamePitch(outcome.tone->hz, m_range);
    const double cents = sing::CentsFromTone(outcome.tone->hz, *m_named);
    // Only the tone index decides right or wrong; octave and cents are reported alongside.
    const ShowVerdict verdict{*m_named, sung.tone, sung.octave, cents, sung.tone == *m_named};
    if (m_test) {
        return TestHeard(verdict, reactionMs);
    }
    SingEffects out{verdict, KeepSungRow{verdict, reactionMs}};
    if (feedback) {
        // The named tone in the octave nearest the voice: where its cents were counted from.
        const double named = sing::CentsAboveDo(outcome.tone->hz) - cents;
        // `floor` also serves tones below the Do counted from: -300 cents gives -1, one octave
        // down. The small addend keeps a named tone that rounding left just under 1200 from
        // falling an octave too low.
        out.emplace_back(PlayNamed{
            *m_named, sing::kCatalogueOctave + static_cast<int>(std::floor(named / 1200 + 1e-6))});
    }
    m_named.reset();
    return out;
}

SingEffects CSingSession::End() {
    if (!m_on) {
        return {};
    }
    SingEffects out;
    if (m_test) {
        m_test.reset();
        out.emplace_back(Testing{false});
    }
    m_on = false;
    m_named.reset();
    out.emplace_back(Listen{false});
    return out;
}

SingEffects CSingSession::BeginTest() {
    SingEffects out;
    if (!m_on) {
        m_on = true;
        out.emplace_back(Listen{true});
    }
    // A test begun over a running one replaces it without announcing a second start.
    if (!m_test) {
        out.emplace_back(Testing{true});
    }
    // Each tone once, in an order drawn as a shuffle: every order is as likely as any other.
    Test test;
    for (int group = 0; group < kToneGroupCount; ++group) {
        test.order.push_back(ToneIndex(group, 1));
    }
    // Each position from the last down swaps with one at or before it, itself included, hence
    // `last + 1`; leaving itself out would rule out some orders.
    for (int last = kToneGroupCount - 1; last > 0; --last) {
        std::swap(test.order[static_cast<std::size_t>(last)],
                  test.order[static_cast<std::size_t>(m_draw(last + 1))]);
    }
    m_test = std::move(test);
    // The tones named are semitones: the nearest semitone sung answers.
    m_range = 1;
    // Reads `m_test`, so the new test must be in place by now.
    NameTestTone(out);
    return out;
}

void CSingSession::NameTestTone(SingEffects& out) {
    // The answers so far are also the position of the next tone: after 3 answers `order[3]` is
    // named, shown as step 4. At least one tone must be left to ask.
    const std::size_t asked = m_test->result.answers.size();
    m_named = m_test->order[asked];
    out.emplace_back(Prompt{*m_named, asked > 0});
    out.emplace_back(
        ShowTestStep{static_cast<int>(asked) + 1, static_cast<int>(m_test->order.size())});
}

SingEffects CSingSession::TestHeard(const ShowVerdict& verdict, std::int64_t reactionMs) {
    // Each answer's row goes out at once, ahead of the next prompt, so a test ended early has
    // already sent the rows of its answers.
    SingEffects out{KeepSungRow{verdict, reactionMs}};
    m_test->result.answers.push_back(verdict);
    if (m_test->result.answers.size() < m_test->order.size()) {
        NameTestTone(out);
        return out;
    }
    m_named.reset();
    // The result is moved out of the test, which is why `m_test` is cleared only afterwards.
    out.emplace_back(ShowTestResult{std::move(m_test->result)});
    out.emplace_back(Testing{false});
    m_test.reset();
    return out;
}

} // namespace session
