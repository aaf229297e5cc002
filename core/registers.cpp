// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/registers.h"

#include "core/recording_files.h"
#include "core/tone_vocabulary.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A position in a pool of `size`: the draw is asked only when there is a choice, so that a
// single set in its one octave draws exactly as the trainer did before octaves were chosen.
std::size_t Pick(std::size_t size, const std::function<int(int)>& draw) {
    // A pool of one, or an empty one, gives position 0 without a call to `draw`. Callers index
    // with the result, so the pool must hold something.
    return size > 1 ? static_cast<std::size_t>(draw(static_cast<int>(size))) : 0;
}

} // namespace

std::string OctaveFolderName(int octave) {
    return octave == kCatalogueOctave ? std::string() : "octave" + std::to_string(octave);
}

std::string OctaveFileName(int octave, int toneIndex) {
    // The catalogue's folder name is empty, so joining it below would give "/do1.wav", a path from
    // the root instead of one within the set.
    if (octave == kCatalogueOctave) {
        return CatalogueFileName(toneIndex);
    }
    return OctaveFolderName(octave) + '/' + CatalogueFileName(toneIndex);
}

std::vector<int> OctavesHeld(const fs::path& set) {
    std::vector<int> held;
    for (int octave = kLowestOctave; octave <= kHighestOctave; ++octave) {
        // The catalogue's octave is taken without asking HoldsOctave, so the list is never empty
        // even for a folder that lacks files.
        if (octave == kCatalogueOctave || HoldsOctave(set, octave)) {
            held.push_back(octave);
        }
    }
    return held;
}

std::string JoinOctaves(const std::vector<int>& octaves) {
    std::string text;
    for (const int octave : octaves) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(octave);
    }
    return text;
}

std::vector<int> SplitOctaves(std::string_view text) {
    std::vector<int> octaves;
    while (!text.empty()) {
        // The last item has no separator after it: `find_first_of` then gives npos, which `min`
        // turns into the rest of the text.
        const std::size_t end = std::min(text.find_first_of(" ,"), text.size());
        const std::string_view item = text.substr(0, end);
        int octave = 0;
        const auto [rest, error] = std::from_chars(item.data(), item.data() + item.size(), octave);
        // The number must fill its whole item: "4x" stops at the x and is dropped, as are "7" (out
        // of range) and the empty item between the comma and the blank of "3, 5".
        if (error == std::errc{} && rest == item.data() + item.size() && IsOctave(octave)) {
            octaves.push_back(octave);
        }
        // Steps over the separator too, but never past the end, which `remove_prefix` does not
        // allow.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // `unique` removes only equal neighbours, hence the sort first: "5 3 5" becomes 3 5.
    std::sort(octaves.begin(), octaves.end());
    octaves.erase(std::unique(octaves.begin(), octaves.end()), octaves.end());
    if (octaves.empty()) {
        octaves.push_back(kCatalogueOctave);
    }
    return octaves;
}

std::vector<int> OctavesToDraw(const std::vector<int>& held, const RegisterChoice& choice,
                               DrawFor purpose) {
    std::vector<int> wanted = choice.octaves;
    if (choice.heldOutOctave) {
        if (purpose == DrawFor::Assessment) {
            wanted.push_back(*choice.heldOutOctave);
        } else {
            std::erase(wanted, *choice.heldOutOctave);
        }
    }
    std::vector<int> octaves;
    // Walking `held` keeps its order, and an octave that stands twice in `wanted` still comes out
    // once. With 3 4 5 held, 3 4 chosen and 5 held out, training gets 3 4 and a test 3 4 5.
    for (const int octave : held) {
        if (std::find(wanted.begin(), wanted.end(), octave) != wanted.end()) {
            octaves.push_back(octave);
        }
    }
    if (octaves.empty()) {
        octaves.push_back(kCatalogueOctave);
    }
    return octaves;
}

QuestionRegister DrawRegister(const std::vector<SetOctaves>& sets,
                              const std::optional<SetOctaves>& heldOutSet,
                              const RegisterChoice& choice, DrawFor purpose,
                              const std::function<int(int)>& draw) {
    std::vector<const SetOctaves*> pool;
    for (const SetOctaves& set : sets) {
        if (purpose == DrawFor::Assessment || choice.heldOutSet.empty() ||
            set.folder.filename() != choice.heldOutSet) {
            pool.push_back(&set);
        }
    }
    if (pool.empty()) {
        pool.push_back(&sets.front());
    }
    // A held-out set that is already in the mix is not added again, since a second entry would
    // double its chance.
    if (purpose == DrawFor::Assessment && heldOutSet &&
        std::none_of(pool.begin(), pool.end(),
                     [&](const SetOctaves* set) { return set->folder == heldOutSet->folder; })) {
        pool.push_back(&*heldOutSet);
    }
    // The set is drawn before the octave because the octaves to choose from depend on it.
    const SetOctaves& set = *pool[Pick(pool.size(), draw)];
    const std::vector<int> octaves = OctavesToDraw(set.octaves, choice, purpose);
    return {set.folder, octaves[Pick(octaves.size(), draw)]};
}

std::vector<int> CourseOctaves(const RegisterChoice& choice, int levelNumber) {
    std::vector<int> added;
    for (const int octave : choice.octaves) {
        // An empty `heldOutOctave` is unequal to every number, so it leaves out nothing.
        if (octave != kCatalogueOctave && octave != choice.heldOutOctave) {
            added.push_back(octave);
        }
    }
    // Stable, so that of two octaves equally near the lower, which comes first in the rising
    // choice, stays first: 2 3 5 6 becomes 3 5 2 6.
    std::stable_sort(added.begin(), added.end(), [](int a, int b) {
        return std::abs(a - kCatalogueOctave) < std::abs(b - kCatalogueOctave);
    });
    // Levels up to kToneGroupCount give 0, and high levels stop at the number of added octaves,
    // which keeps the insert below in range. Two levels above it, a choice of 2 3 4 5 gives 3 4 5.
    const int unlocked =
        std::clamp(levelNumber - kToneGroupCount, 0, static_cast<int>(added.size()));
    std::vector<int> octaves{kCatalogueOctave};
    octaves.insert(octaves.end(), added.begin(), added.begin() + unlocked);
    std::sort(octaves.begin(), octaves.end());
    return octaves;
}
