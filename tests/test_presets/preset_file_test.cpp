// SPDX-License-Identifier: GPL-3.0-or-later
// The preset files: the shipped ones as the protocols describe them, and the faults a file may
// hold, each named with its line.
#include "core/test_presets/test_preset.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pitchtest;

namespace {

// Loads the shipped folder for the tests of its content and fails the calling test if LoadPresets
// reports a problem, yet still returns what was read.
std::vector<TestPreset> ShippedPresets() {
    std::vector<std::string> problems;
    auto presets = LoadPresets(AUDELO_SHIPPED_PRESETS, problems);
    // The streamed part of a gtest check runs only when the check fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    return presets;
}

// By id alone "short" would sort last, after "naming-108" and "naming-40"; the indexes pin that it
// is put ahead of them.
TEST(PresetFileTest, TheShippedPresetsAreTheProtocolsShortFirst) {
    const std::vector<TestPreset> presets = ShippedPresets();
    // ASSERT rather than EXPECT, because the fixed indexes below would read past a shorter vector.
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].id, "short");
    EXPECT_EQ(presets[1].id, "naming-108");
    EXPECT_EQ(presets[2].id, "naming-40");

    // Today's test: one part in the sets and octaves being played, 36 at sub-step 1.
    const TestPreset& shortTest = presets[0];
    ASSERT_EQ(shortTest.parts.size(), 1u);
    EXPECT_TRUE(shortTest.parts[0].set.empty());
    EXPECT_TRUE(shortTest.parts[0].octaves.empty());
    EXPECT_EQ(shortTest.parts[0].scored, 36);
    EXPECT_EQ(shortTest.parts[0].practice, 0);
    EXPECT_EQ(shortTest.leastLeapSemitones, 4);

    const TestPreset& naming108 = presets[1];
    EXPECT_EQ(naming108.title, "Pitch naming with loudness and reaction time, 108 trials");
    ASSERT_EQ(naming108.parts.size(), 1u);
    EXPECT_EQ(naming108.parts[0].octaves, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(naming108.parts[0].levelsDb, (std::vector<double>{-1, -4, -7}));
    // 12 tone groups x 3 octaves x 3 levels = 108, so every combination can come exactly once.
    EXPECT_EQ(naming108.parts[0].scored, 108);
    EXPECT_TRUE(naming108.moreThanOctave);
    EXPECT_TRUE(naming108.noSemitoneSteps);
    EXPECT_TRUE(naming108.noiseBetween);

    // The piano set holds no octave 5.
    const TestPreset& naming40 = presets[2];
    EXPECT_EQ(naming40.title, "Pitch naming, 40 tones");
    ASSERT_EQ(naming40.parts.size(), 2u);
    EXPECT_EQ(naming40.parts[0].set, "sine");
    EXPECT_EQ(naming40.parts[1].set, "piano");
    EXPECT_EQ(naming40.parts[1].octaves, (std::vector<int>{2, 3, 4}));
    // Each part plays 4 + 36 = 40 trials, so a whole plan of this preset holds 80.
    for (const PresetPart& part : naming40.parts) {
        EXPECT_EQ(part.scored, 36);
        EXPECT_EQ(part.practice, 4);
    }
    EXPECT_EQ(naming40.semitoneCredit, 0.75);
    // Points are stretched to this scale over the trials scored: 1.75 points in 2 trials give 1.75
    // / 2 * 36 = 31.5.
    EXPECT_EQ(naming40.scale, 36);
    ASSERT_EQ(naming40.references.size(), 2u);
    EXPECT_EQ(naming40.references[0].label, "absolute pitch, mean");
    // 0.859 has no exact binary form, hence the tolerant comparison; 0.75 above has one and is
    // compared exactly.
    EXPECT_DOUBLE_EQ(naming40.references[0].accuracy, 0.859);
}

// A fault in a line carries that line's number; something the file lacks as a whole has no line
// and is named alone.
TEST(PresetFileTest, AFaultIsNamedWithItsLine) {
    const std::string head = "id = x\ntitle = X\n";
    // Several values sit just past a limit: an id of 65 letters, a least-leap of 12, a level of
    // -61, a sub-step of 7. Moving a limit in the parser means moving its case and its message
    // here. Many texts also lack a title or a part, so they pin that a faulty line is reported
    // ahead of what is missing.
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"title = X\n[part]\nname = a\n", "no id"},
        {"id = x\n[part]\nname = a\n", "no title"},
        {head, "no [part]"},
        {head + "[part]\nscored = 3\n", "a part without a name"},
        {"id = Naming\n",
         "line 1: the id 'Naming' is not 1 to 64 lower-case letters, digits and '-'"},
        {"id = " + std::string(65, 'a') + "\n",
         "line 1: the id '" + std::string(65, 'a') +
             "' is not 1 to 64 lower-case letters, digits and '-'"},
        {head + "title = Y\n", "line 3: 'title' is given twice"},
        {head + "colour = red\n", "line 3: unknown key 'colour'"},
        {head + "just words\n", "line 3: 'just words' is not of the form key = value"},
        {head + "more-than-octave = true\n", "line 3: more-than-octave 'true' is not yes or no"},
        {head + "least-leap = 12\n", "line 3: least-leap '12' is not 0 to 11 semitones"},
        {head + "semitone-credit = 1.5\n", "line 3: semitone-credit '1.5' is not between 0 and 1"},
        {head + "reference = 85.9 absolute pitch\n",
         "line 3: reference '85.9 absolute pitch' is not a share from 0 to 1 followed by its "
         "label"},
        {head + "reference = 0.5\n",
         "line 3: reference '0.5' is not a share from 0 to 1 followed by its label"},
        {head + "[part]\nname = a\noctaves = 1 4\n",
         "line 5: octaves '1 4' are not octaves from 2 to 6"},
        {head + "[part]\nname = a\noctaves = 3 four\n",
         "line 5: octaves '3 four' are not octaves from 2 to 6"},
        {head + "[part]\nname = a\nlevels = -1 3\n",
         "line 5: levels '-1 3' are not levels from -60 to 0 dB"},
        {head + "[part]\nname = a\nlevels = -61\n",
         "line 5: levels '-61' are not levels from -60 to 0 dB"},
        {head + "[part]\nname = a\nsub-step = 7\n", "line 5: sub-step '7' is not 1 to 6"},
        {head + "[part]\nname = a\nscored = 0\n", "line 5: scored '0' is not a count up to 1000"},
        {head + "[part]\nname = a\npractice = -1\n",
         "line 5: practice '-1' is not a count up to 1000"},
        {head + "[part]\nname = a\nset = ../piano\n",
         "line 5: set '../piano' is not the name of a set's folder"},
        {head + "[part]\nname = a\nname = b\n", "line 5: 'name' is given twice in one part"},
        {head + "[part]\nname = a\nid = y\n", "line 5: unknown key 'id' in a part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that a message left from one case cannot satisfy the next.
        std::string problem;
        EXPECT_FALSE(ParsePreset(c.text, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

// One text mixes the looser forms a hand-written file may have: Windows line ends, a blank line, a
// comment, and extra spaces around and between values.
TEST(PresetFileTest, CommentsBlanksAndCarriageReturnsAreRead) {
    std::string problem;
    const auto preset = ParsePreset("# a comment\r\n\r\nid = two-parts\r\ntitle =  Two parts \r\n"
                                    "reference = 0.5 half, of them\r\n[part]\r\nname = A\r\n"
                                    "levels = -3.5   0\r\n[part]\r\nname = B\r\n",
                                    problem);
    ASSERT_TRUE(preset) << problem;
    EXPECT_EQ(preset->title, "Two parts");
    ASSERT_EQ(preset->references.size(), 1u);
    // Only the first word of a reference is its number; the rest is the label, comma included.
    EXPECT_EQ(preset->references[0].label, "half, of them");
    ASSERT_EQ(preset->parts.size(), 2u);
    // The run of three spaces separates two values without making an empty one, and 0 is the upper
    // limit still allowed.
    EXPECT_EQ(preset->parts[0].levelsDb, (std::vector<double>{-3.5, 0}));
    EXPECT_EQ(preset->parts[1].name, "B");
    // The defaults of what a file leaves out.
    EXPECT_EQ(preset->parts[1].scored, 36);
    EXPECT_EQ(preset->parts[1].subStep, 1);
    EXPECT_TRUE(preset->noiseBetween);
    EXPECT_EQ(preset->semitoneCredit, 0.75);
}

// One bad file must not cost the others: the good preset is returned while each faulty one adds a
// problem.
TEST(PresetFileTest, AFileThatCannotBeReadIsNamedAndLeftOut) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "presets-with-faults";
    // Files left from an earlier run would change the counts below; remove_all accepts a folder
    // that does not exist.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before LoadPresets reads it.
        std::ofstream(folder / name) << text;
    };
    write("good.preset", "id = good\ntitle = Good\n[part]\nname = a\n");
    // Lacks both a title and a part; the title is the one reported.
    write("broken.preset", "id = broken\n");
    // Parses without fault, and is refused only because its id differs from the file name without
    // its extension.
    write("other.preset", "id = renamed\ntitle = R\n[part]\nname = a\n");
    // A file of another extension gives neither a preset nor a problem.
    write("notes.txt", "not a preset");

    std::vector<std::string> problems;
    const auto presets = LoadPresets(folder, problems);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].id, "good");
    // A folder is listed in no specified order, so the messages are sorted before they are
    // compared.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  (folder / "broken.preset").string() + ": no title",
                  (folder / "other.preset").string() + ": its id 'renamed' is not its file's name",
              }));

    // Emptied so that the count below covers the missing folder alone.
    problems.clear();
    EXPECT_TRUE(LoadPresets(folder / "missing", problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (folder / "missing").string() + ": No such file or directory");
}

} // namespace
