// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quiz_environment.h"
#include "core/set_mix.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Over many questions with a fixed seed, each mixed set is drawn about as often as the others;
// fewer than two sets are no mix, and draw nothing.
TEST(SetMix, EachQuestionTakesOneOfTheSetsEvenly) {
    constexpr int kQuestions = 6000;
    const std::vector<fs::path> sets{"/sounds/piano", "/sounds/strings", "/sounds/harp"};
    CSetMix mix(FairDraw(20261216));
    mix.Use(sets);
    ASSERT_TRUE(mix.On());
    EXPECT_EQ(mix.Names(), (std::vector<std::string>{"piano", "strings", "harp"}));
    std::map<fs::path, int> counts;
    for (int question = 0; question < kQuestions; ++question) {
        const std::optional<fs::path> set = mix.Draw();
        ASSERT_TRUE(set);
        ++counts[*set];
    }
    ASSERT_EQ(counts.size(), sets.size());
    for (const auto& [set, count] : counts) {
        EXPECT_NEAR(count, kQuestions / 3, kQuestions / 30) << set;
    }

    mix.Use({"/sounds/piano"});
    EXPECT_FALSE(mix.On());
    EXPECT_FALSE(mix.Draw());
    EXPECT_TRUE(mix.Names().empty());
}

// The settings' text of the mix: any folder name comes back whole; anything that could name a
// folder elsewhere than beside the current set is dropped, and so is a name given twice.
TEST(SetMix, NamesInTheSettings) {
    const std::vector<std::string> names{
        "piano", "my sounds, 2", "Rock & Roll", "a=b;c", "\"quoted\"", "caf\xe9", " "};
    EXPECT_EQ(SplitSetNames(JoinSetNames(names)), names);

    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"piano", {"piano"}},
        {"piano//strings/", {"piano", "strings"}},
        {"../outside/piano", {"outside", "piano"}},
        {"./piano/..", {"piano"}},
        {"/etc/passwd", {"etc", "passwd"}},
        {"piano/strings/piano", {"piano", "strings"}},
        {std::string("pia\0no/strings", 14), {"strings"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitSetNames(c.text), c.names) << c.text;
    }
    for (const char* name : {"", ".", "..", "a/b", "/"}) {
        EXPECT_FALSE(IsPlainFolderName(name)) << name;
    }
}

} // namespace
