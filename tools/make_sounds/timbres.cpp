// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/timbres.h"

#include <algorithm>

namespace timbres {
namespace {

constexpr int kOff = kNotPlayed;
constexpr std::array<int, kOctaveCount> kEveryOctave{};

// FluidR3's programs whose chosen zones hold their pitch within 2 cents through the held note,
// each in the octaves of its instrument's range where one zone does (keys per octave from
// octave 2 to 6). Its string ensembles, bowed strings (violin, viola, cello), synth strings,
// flute, piccolo, recorder, ocarina, oboe, bassoon, trumpet, French horn, choir and church organ
// move by 4 to 90 cents in the octaves tried (ensemble layers and vibrato recorded into the
// samples) and are not offered. Where an octave is off below, every zone tried there moved by
// more than 3.6 cents, or failed another check: the piano's upper strings beat in octave 5, the
// harp's lowest and highest zones and the guitar's low one wobble, the voice's lower zone has
// vibrato, the harp's octave 3 plucks start steeper than they sound after (a click to the
// checks), and the marimba's notes from octave 5 up die away within the held second.
constexpr std::array kTimbres{
    Timbre{"piano", "keyboard", Source::SoundFont, 0, {42, 54, 68, kOff, 92}, 96},
    Timbre{"harp", "plucked string", Source::SoundFont, 46, {kOff, kOff, 71, 78, kOff}, 96},
    Timbre{"clarinet", "woodwind", Source::SoundFont, 71, {kOff, 54, 66, 78, 90}, 96},
    Timbre{"guitar", "plucked string", Source::SoundFont, 24, {kOff, 54, 70, 78, kOff}, 96},
    Timbre{"voice", "voice", Source::SoundFont, 53, {kOff, kOff, 66, 78, kOff}, 96}, // Voice Oohs
    Timbre{"tuba", "brass", Source::SoundFont, 58, {42, 54, 66, kOff, kOff}, 96},
    Timbre{"marimba", "mallet", Source::SoundFont, 12, {42, 54, 66, kOff, kOff}, 96, 10},
    Timbre{"synth", "synth", Source::Synth, 0, kEveryOctave},
    Timbre{"sine", "sine", Source::Sine, 0, kEveryOctave},
};
static_assert(kTimbres[0].name == kDefaultTimbre);
static_assert(std::all_of(kTimbres.begin(), kTimbres.end(), [](const Timbre& t) {
    return t.keys[kCatalogueOctave - kLowestOctave] != kNotPlayed;
}));

} // namespace

std::span<const Timbre> All() {
    return kTimbres;
}

const Timbre* Find(std::string_view name) {
    const auto found = std::find_if(kTimbres.begin(), kTimbres.end(),
                                    [&](const Timbre& t) { return t.name == name; });
    return found == kTimbres.end() ? nullptr : &*found;
}

std::vector<int> Octaves(const Timbre& timbre) {
    std::vector<int> octaves;
    for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
        if (KeyOf(timbre, octave) != kNotPlayed) {
            octaves.push_back(octave);
        }
    }
    return octaves;
}

int KeyOf(const Timbre& timbre, int octave) {
    return octave < kLowestOctave || octave > kHighestOctave ? kNotPlayed
                                                             : timbre.keys[octave - kLowestOctave];
}

} // namespace timbres
