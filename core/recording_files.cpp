// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recording_files.h"

#include "core/sound_folder.h"
#include "core/tone_vocabulary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Locates a set's recordings on disk and tells whether an octave is complete. Outside the
// catalogue octave, each catalogue name is resolved to a .wav or .flac path in the octave's
// subfolder, and one that cannot be opened fails the whole octave. FamilyOf separately reads a
// short label from the set's folder. The filesystem queries take error codes, so a failed query
// gives false instead of an exception.
constexpr int kCatalogueOctave = 4;
constexpr int kLowestOctave = 2;
constexpr int kHighestOctave = 6;
// A family name is one short word or two; a longer line is no family.
constexpr std::size_t kLongestFamily = 40;

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(file, error);
}

// Opened as well as found, since a file may exist without this process being able to read it.
bool Readable(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && std::ifstream(file, std::ios::binary).is_open();
}

} // namespace

fs::path RecordingPath(const fs::path& wavPath) {
    if (wavPath.extension() != ".wav" || Exists(wavPath)) {
        return wavPath;
    }
    // A .wav wins when both exist; with neither, the .wav path comes back, so the result may name
    // a missing file.
    fs::path flac = wavPath;
    flac.replace_extension(".flac");
    return Exists(flac) ? flac : wavPath;
}

fs::path OctaveFolder(const fs::path& set, int octave) {
    return octave == kCatalogueOctave ? set : set / ("octave" + std::to_string(octave));
}

bool HoldsOctave(const fs::path& set, int octave) {
    if (octave == kCatalogueOctave) {
        return HoldsEveryRecording(set);
    }
    if (octave < kLowestOctave || octave > kHighestOctave) {
        return false;
    }
    const fs::path folder = OctaveFolder(set, octave);
    for (int index = 0; index < kToneCount; ++index) {
        if (!Readable(RecordingPath(folder / CatalogueFileName(index)))) {
            return false;
        }
    }
    return true;
}

std::string FamilyOf(const fs::path& set) {
    std::ifstream file(set / "family.txt", std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return {};
    }
    // The unsigned char parameter keeps isspace defined for bytes above 127. Trimming also drops
    // the carriage return that a CRLF line keeps in binary mode.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    const bool plain = std::all_of(line.begin(), line.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || c == ' ' || c == '-';
    });
    return plain && line.size() <= kLongestFamily ? line : std::string();
}
