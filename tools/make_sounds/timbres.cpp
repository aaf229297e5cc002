// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/timbres.h"

#include <algorithm>
#include <array>

namespace timbres {
namespace {

constexpr std::array kTimbres{
    Timbre{"piano", Source::SoundFont, 0},     // Acoustic Grand Piano
    Timbre{"strings", Source::SoundFont, 48},  // String Ensemble 1
    Timbre{"flute", Source::SoundFont, 73},    // Flute
    Timbre{"clarinet", Source::SoundFont, 71}, // Clarinet
    Timbre{"guitar", Source::SoundFont, 24},   // Acoustic Guitar (nylon)
    Timbre{"synth", Source::Synth, 0},         Timbre{"sine", Source::Sine, 0},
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
