// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/stale_octaves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The 72 files of an octave's subfolder, named as the set names them, in one form.
void WriteOctave(const fs::path& subfolder, const std::string& extension) {
    fs::create_directories(subfolder);
    for (const char* tone :
         {"do", "do#", "re", "re#", "mi", "fa", "fa#", "sol", "sol#", "la", "la#", "si"}) {
        for (int subStep = 1; subStep <= 6; ++subStep) {
            std::ofstream(subfolder / (tone + std::to_string(subStep) + extension)) << "x";
        }
    }
}

std::set<std::string> Contents(const fs::path& folder) {
    std::set<std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents.insert(fs::relative(entry.path(), folder).string());
    }
    return contents;
}

class StaleOctaves : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "audelo-stale-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        set_ = root_ / "set";
        fs::create_directories(set_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    fs::path set_;
};

} // namespace

// An earlier make that held octaves 2, 3, 5 and 6, rewritten as a set of octaves 4 and 5: the
// recordings of 2, 3 and 6 go, in both forms; whatever else lies in their folders stays.
TEST_F(StaleOctaves, OnlyTheRecordingsOfOctavesNoLongerMadeAreRemoved) {
    WriteOctave(set_ / "octave2", ".flac");
    std::ofstream(set_ / "octave2" / "notes.txt") << "mine";
    fs::create_directory(set_ / "octave2" / "do2.wav"); // a folder, not a recording
    WriteOctave(set_ / "octave3", ".wav");
    WriteOctave(set_ / "octave3", ".flac");
    WriteOctave(set_ / "octave5", ".flac");
    // A link to a folder elsewhere: nothing through it is the set's.
    WriteOctave(root_ / "elsewhere", ".flac");
    fs::create_directory_symlink(root_ / "elsewhere", set_ / "octave6");
    // Names outside the set's own.
    WriteOctave(set_ / "octave7", ".flac");
    WriteOctave(set_ / "Octave3", ".flac");
    std::ofstream(set_ / "do1.flac") << "x";
    std::ofstream(set_ / "family.txt") << "keyboard\n";
    std::set<std::string> before = Contents(set_);

    sound_set::RemoveOctavesNotWritten(set_, {4, 5});

    std::set<std::string> expected;
    for (const std::string& path : before) {
        const bool removedOctave = path.rfind("octave2/", 0) == 0 || path.rfind("octave3", 0) == 0;
        if (!removedOctave) {
            expected.insert(path);
        }
    }
    expected.insert({"octave2", "octave2/notes.txt", "octave2/do2.wav"});
    EXPECT_EQ(Contents(set_), expected);
    EXPECT_EQ(Contents(root_ / "elsewhere").size(), 72u);
}
