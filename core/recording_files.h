// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// Where a recording set keeps its files. Each recording may be stored as "STEM.wav" or, without
// loss and smaller, "STEM.flac"; where both exist the WAV file is the one read. The catalogue's
// octave lies at the set's top level; each further octave N it holds (2, 3, 5 or 6) in the
// subfolder "octaveN", holding the 72 catalogue files an octave apart; and "family.txt" may
// name the instrument family in one line.

// The file to read for the recording that `wavPath` ("STEM.wav") names: that file when it
// exists, else "STEM.flac" beside it when that exists, else `wavPath` itself, so that a
// recording found in neither form is reported under the name it was asked for.
std::filesystem::path RecordingPath(const std::filesystem::path& wavPath);

// The folder of `octave` within the set: the set itself for the catalogue's octave (4),
// "octaveN" in it for any other.
std::filesystem::path OctaveFolder(const std::filesystem::path& set, int octave);

// Whether the set holds `octave` (2..6): for the catalogue's, every file the trainer plays (as
// HoldsEveryRecording); for any other, its folder holds every one of the 72 catalogue files,
// each a file that can be opened for reading.
bool HoldsOctave(const std::filesystem::path& set, int octave);

// The instrument family the first line of the set's family.txt names ("keyboard",
// "plucked string", ...), without surrounding blanks; empty when it has none, or when the line
// is not a short name of small letters, spaces and hyphens (a log row carries it).
std::string FamilyOf(const std::filesystem::path& set);
