// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/soundfont_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder holding a SoundFont file, a second one, a folder, an alternative (symbolic link)
// to the first and one whose target was removed.
class SoundFontFolder : public ::testing::Test {
protected:
    // Builds a fresh folder for each test, so that every kind of directory entry the search may
    // meet is a real one on disk. The candidates in the table below are names inside it.
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and the
        // folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "audelo-sf2-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::ofstream(folder_ / "FluidR3_GM.sf2") << "RIFF";
        std::ofstream(folder_ / "Other.sf2") << "RIFF";
        fs::create_directory(folder_ / "folder.sf2");
        fs::create_symlink(folder_ / "FluidR3_GM.sf2", folder_ / "default-GM.sf2");
        // Creating a link doesn't check its target, so a name that was never written is enough to
        // leave it dangling.
        fs::create_symlink(folder_ / "Removed.sf2", folder_ / "dangling-GM.sf2");
    }
    // remove_all deletes the links themselves and doesn't follow them.
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

} // namespace

// The link case expects the link's own path back, not the file it points to. The other cases put a
// dangling link, a missing name or a folder first, which must be passed over, and an empty list
// must find nothing.
TEST_F(SoundFontFolder, TheFirstCandidateThatIsAFileWins) {
    const struct {
        std::vector<std::string> candidates;
        std::optional<std::string> found;
    } cases[] = {
        {{"default-GM.sf2", "Other.sf2"}, "default-GM.sf2"},
        {{"dangling-GM.sf2", "Other.sf2"}, "Other.sf2"},
        {{"missing.sf2", "folder.sf2", "FluidR3_GM.sf2"}, "FluidR3_GM.sf2"},
        {{"dangling-GM.sf2", "missing.sf2", "folder.sf2"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<fs::path> candidates;
        std::string trace;
        for (const std::string& name : c.candidates) {
            candidates.push_back(folder_ / name);
            trace += name + " ";
        }
        SCOPED_TRACE(trace);
        const std::optional<fs::path> found = soundfont_search::Find(candidates);
        // Stops here on a mismatch, so that c.found surely holds a value when it is dereferenced
        // below.
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            EXPECT_EQ(*found, folder_ / *c.found);
        }
    }
}

// Compares only the paths and their order, so it doesn't depend on which fonts the machine has
// installed.
TEST(SoundFontSearch, LooksWhereDebianPutsGeneralMidiFontsTheAlternativeFirst) {
    const std::vector<fs::path> candidates = soundfont_search::DebianSoundFonts();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], "/usr/share/sounds/sf2/default-GM.sf2");
    EXPECT_EQ(candidates[1], "/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

// The made-up paths show that the message is built from the list it is given. Only the parts a
// user needs are looked for, which leaves the wording free.
TEST(SoundFontSearch, NotFindingOneNamesThePlacesThePackageAndTheOption) {
    const std::vector<fs::path> candidates{"/a/default-GM.sf2", "/b/FluidR3_GM.sf2"};
    const std::string message = soundfont_search::NotFoundMessage(candidates);
    for (const char* part :
         {"/a/default-GM.sf2", "/b/FluidR3_GM.sf2", "fluid-soundfont-gm", "--soundfont FILE"}) {
        EXPECT_NE(message.find(part), std::string::npos) << part;
    }
}
