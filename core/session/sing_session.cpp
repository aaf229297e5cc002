// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/sing_session.h"

#include <cmath>

namespace session {

using namespace sing_effect;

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
    if (!m_on) {
        return {};
    }
    SingEffects out;
    Name(ticked, range, out);
    return out;
}

SingEffects CSingSession::Heard(const sing::SingOutcome& outcome, std::int64_t reactionMs,
                                bool feedback) {
    if (!m_on || !m_named) {
        return {};
    }
    if (!outcome.tone) {
        return {ShowHeard{outcome.heard}};
    }
    const sing::NamedPitch sung = sing::NamePitch(outcome.tone->hz, m_range);
    const double cents = sing::CentsFromTone(outcome.tone->hz, *m_named);
    const ShowVerdict verdict{*m_named, sung.tone, sung.octave, cents, sung.tone == *m_named};
    SingEffects out{verdict, KeepSungRow{verdict, reactionMs}};
    if (feedback) {
        // The named tone in the octave nearest the voice: where its cents were counted from.
        const double named = sing::CentsAboveDo(outcome.tone->hz) - cents;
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
    m_on = false;
    m_named.reset();
    return {Listen{false}};
}

} // namespace session
