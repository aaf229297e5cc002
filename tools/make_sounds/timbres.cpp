// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/timbres.h"

#include <algorithm>
#include <array>

namespace timbres {
namespace {

// FluidR3's programs whose chosen zone holds its pitch within 2 cents through the held note.
// Its string ensembles, bowed strings (violin, viola, cello), synth strings, flute, piccolo,
// recorder and ocarina all move by 5 to 40 cents (ensemble layers and vibrato recorded into the
// samples) and are not offered; "strings" is the harp.
constexpr std::array kTimbres{
    Timbre{"piano", Source::SoundFont, 0, 68, 96},     // Acoustic Grand Piano, zone of G#4
    Timbre{"strings", Source::SoundFont, 46, 71, 96},  // Orchestral Harp, zone of B4
    Timbre{"clarinet", Source::SoundFont, 71, 66, 96}, // Clarinet, zone of F#4
    Timbre{"guitar", Source::SoundFont, 24, 70, 96},   // Acoustic Guitar (nylon), zone of A#4
    Timbre{"synth", Source::Synth},
    Timbre{"sine", Source::Sine},
};
static_assert(kTimbres[0].name == kDefaultTimbre);

} // namespace

std::span<const Timbre> All() {
    return kTimbres;
}

const Timbre* Find(std::string_view name) {
    const auto found = std::find_if(kTimbres.begin(), kTimbres.end(),
                                    [&](const Timbre& t) { return t.name == name; });
    return found == kTimbres.end() ? nullptr : &*found;
}

} // namespace timbres
