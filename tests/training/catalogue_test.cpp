// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/main_window_template.h"
#include "window/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Face {
    int red, green, blue;
};

// The faces of the 72 buttons by tone index, as the catalogue lists them; the gradient rule
// must reproduce every one.
constexpr std::array<Face, kToneCount> kListedFaces{{
    {0, 0, 0}, {254, 106, 48},  {253, 110, 45},  {252, 114, 42},  {251, 118, 39},  {250, 122, 36},
    {0, 0, 0}, {248, 130, 30},  {247, 134, 27},  {246, 138, 24},  {245, 142, 21},  {244, 146, 18},
    {0, 0, 0}, {233, 160, 7},   {234, 168, 10},  {235, 176, 13},  {236, 184, 16},  {237, 192, 19},
    {0, 0, 0}, {239, 208, 25},  {240, 216, 28},  {241, 224, 31},  {242, 232, 34},  {243, 240, 37},
    {0, 0, 0}, {234, 255, 56},  {213, 255, 61},  {192, 255, 66},  {171, 255, 71},  {150, 255, 76},
    {0, 0, 0}, {8, 251, 123},   {16, 247, 134},  {24, 243, 145},  {32, 239, 156},  {40, 235, 167},
    {0, 0, 0}, {56, 227, 189},  {64, 223, 200},  {72, 219, 211},  {80, 215, 222},  {88, 211, 233},
    {0, 0, 0}, {105, 199, 255}, {108, 194, 255}, {111, 189, 255}, {114, 184, 255}, {117, 179, 255},
    {0, 0, 0}, {123, 169, 255}, {126, 164, 255}, {129, 159, 255}, {132, 154, 255}, {135, 149, 255},
    {0, 0, 0}, {152, 144, 250}, {155, 144, 246}, {158, 144, 242}, {161, 144, 238}, {164, 144, 234},
    {0, 0, 0}, {170, 144, 226}, {173, 144, 222}, {176, 144, 218}, {179, 144, 214}, {182, 144, 210},
    {0, 0, 0}, {200, 146, 192}, {204, 143, 180}, {208, 140, 168}, {212, 137, 156}, {216, 134, 144},
}};

TEST(ToneCatalogue, GradientRuleGivesTheListedColours) {
    for (int index = 0; index < kToneCount; ++index) {
        const ButtonColors colors = FrequencyButtonColors(index);
        const Face& face = kListedFaces[index];
        EXPECT_EQ(colors.face, Rgb(face.red, face.green, face.blue)) << "tone index " << index;
        EXPECT_EQ(colors.text, SubStepOf(index) == 1 ? Rgb(255, 255, 255) : Rgb(0, 0, 0))
            << "tone index " << index;
    }
}

TEST(ToneCatalogue, FileNames) {
    struct Case {
        int index;
        const char* name;
    };
    for (const Case& c : std::initializer_list<Case>{{0, "do1.wav"},
                                                     {5, "do6.wav"},
                                                     {6, "do#1.wav"},
                                                     {29, "mi6.wav"},
                                                     {48, "sol#1.wav"},
                                                     {65, "la#6.wav"},
                                                     {71, "si6.wav"}}) {
        EXPECT_EQ(CatalogueFileName(c.index), c.name) << "tone index " << c.index;
    }
    std::set<std::string> names;
    for (int index = 0; index < kToneCount; ++index) {
        names.insert(CatalogueFileName(index));
    }
    EXPECT_EQ(names.size(), std::size_t{kToneCount});
}

TEST(ToneCatalogue, ButtonIdsAndPlacesThatBreakThePattern) {
    struct Case {
        int index;
        int id, x, y;
    };
    for (const Case& c : std::initializer_list<Case>{
             {5, 1005, 52, 159},   // Do 6
             {6, 1006, 61, 82},    // Do# 1 keeps the run of Do's ids
             {7, 1019, 70, 82},    // Do# 2 jumps over the other controls' ids
             {9, 1022, 88, 82},    // 1021 is the interval list
             {18, 1032, 169, 82},  // 1031 is the cycle button
             {24, 1086, 223, 159}, // Mi takes ids after Si's
             {29, 1091, 268, 159},
             {30, 1044, 278, 159}, // Fa 1 stands at 278, not 277
             {54, 1068, 493, 159}, // La 1 at 493 while La's label box is at 494
             {59, 1073, 539, 159}, // La 6 at 539, not 538
             {71, 1085, 647, 159}, // Si 6 ends the keyboard at 656
         }) {
        EXPECT_EQ(kFrequencyButtons[c.index].id, c.id) << "tone index " << c.index;
        EXPECT_EQ(kFrequencyButtons[c.index].x, c.x) << "tone index " << c.index;
        EXPECT_EQ(FrequencyButtonY(c.index), c.y) << "tone index " << c.index;
    }
    EXPECT_EQ(kToneGroups[9].labelBoxX, 494);
    std::set<int> ids;
    for (const FrequencyButton& button : kFrequencyButtons) {
        ids.insert(button.id);
    }
    EXPECT_EQ(ids.size(), std::size_t{kToneCount});
}

TEST(ToneCatalogue, IndexGroupAndSubStepConvert) {
    for (int group = 0; group < kToneGroupCount; ++group) {
        for (int subStep = 1; subStep <= kSubStepCount; ++subStep) {
            const int index = ToneIndex(group, subStep);
            EXPECT_EQ(ToneGroupOf(index), group);
            EXPECT_EQ(SubStepOf(index), subStep);
        }
    }
    EXPECT_EQ(ToneIndex(11, 6), 71);
    EXPECT_EQ(SubStepDigit(ToneIndex(3, 4)), u'4');
}

// Stems are how the log and the files name tones: each tone has one, and it reads back as the
// same tone; tones order as their indices do.
TEST(ToneCatalogue, TonesSpellAndOrderAsTheirIndices) {
    for (int index = 0; index < kToneCount; ++index) {
        SCOPED_TRACE(index);
        const Tone tone = Tone::OfIndex(index);
        EXPECT_TRUE(tone.IsValid());
        EXPECT_EQ(tone.Index(), index);
        EXPECT_EQ(ToneOfStem(ToneStem(tone)), tone);
        EXPECT_EQ(CatalogueFileName(index), ToneStem(tone) + ".wav");
        if (index + 1 < kToneCount) {
            EXPECT_LT(tone, Tone::OfIndex(index + 1));
        }
    }
    EXPECT_EQ(ToneStem(Tone{1, 6}), "do#6");
    EXPECT_EQ(ToneOfStem("sol#1"), (Tone{8, 1}));
    for (const Tone invalid : {Tone::OfIndex(-1), Tone::OfIndex(kToneCount), Tone{0, 0}, Tone{0, 7},
                               Tone{kToneGroupCount, 1}, Tone{-1, 6}}) {
        EXPECT_FALSE(invalid.IsValid()) << invalid.group << ", " << invalid.subStep;
    }
    for (const char* noStem : {"", "do", "1", "do0", "do7", "mi#2", "Do1", "do12", "do 1"}) {
        EXPECT_FALSE(ToneOfStem(noStem)) << noStem;
    }
}

// A control as the template places it, comparable and printable.
struct Placed {
    ControlKind kind;
    std::u16string caption;
    int x, y, cx, cy;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& placed) {
    out << "kind " << static_cast<int>(placed.kind) << " \"";
    for (char16_t c : placed.caption) {
        out << (c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out << "\" at " << placed.x << "," << placed.y << " size " << placed.cx << "x"
               << placed.cy;
}

// The frequency buttons, tone check boxes and tone label boxes as the catalogue describes
// them, by control id.
std::map<int, Placed> CatalogueControls() {
    std::map<int, Placed> controls;
    for (int index = 0; index < kToneCount; ++index) {
        const char16_t digit = SubStepDigit(index);
        controls[kFrequencyButtons[index].id] = {
            ControlKind::OwnerDrawButton, std::u16string(1, digit), kFrequencyButtons[index].x,
            FrequencyButtonY(index),      kFrequencyButtonWidth,    kFrequencyButtonHeight};
    }
    for (const ToneGroup& group : kToneGroups) {
        controls[group.checkBoxId] = {ControlKind::CheckBox, std::u16string(group.portugueseName),
                                      group.checkBoxX,       group.checkBoxY,
                                      group.checkBoxWidth,   kCheckBoxHeight};
        controls[group.labelBoxId] = {ControlKind::Edit, u"",
                                      group.labelBoxX,   group.labelBoxY,
                                      kLabelBoxWidth,    kLabelBoxHeight};
    }
    return controls;
}

// The window template repeats the catalogue's places: each of its controls with a catalogue
// id must match, and every catalogue control must appear exactly once.
TEST(ToneCatalogue, MainWindowTemplatePlacesEveryControlAsListed) {
    const std::map<int, Placed> expected = CatalogueControls();
    ASSERT_EQ(expected.size(), std::size_t{kToneCount + 2 * kToneGroupCount}) << "ids collide";
    std::set<int> seen;
    for (const DialogControl& control : kMainWindowTemplate.controls) {
        const auto listed = expected.find(control.id);
        if (listed == expected.end()) {
            EXPECT_NE(control.kind, ControlKind::OwnerDrawButton) << "unlisted id " << control.id;
            EXPECT_NE(control.kind, ControlKind::CheckBox) << "unlisted id " << control.id;
            continue;
        }
        EXPECT_TRUE(seen.insert(control.id).second) << "control " << control.id << " twice";
        const Placed placed{control.kind, std::u16string(control.caption),
                            control.x,    control.y,
                            control.cx,   control.cy};
        EXPECT_EQ(placed, listed->second) << "control " << control.id;
    }
    for (const auto& entry : expected) {
        EXPECT_TRUE(seen.contains(entry.first)) << "control " << entry.first << " missing";
    }
}

} // namespace

namespace {

// The tone check boxes lie as the keys of a keyboard: the seven naturals in one row, Do to Si
// from left to right; the five sharps in the row above, each across the line between its
// natural and the next natural, and none across the line between Mi and Fa.
TEST(ToneCatalogue, ToneCheckBoxesLieAsOnAKeyboard) {
    std::vector<const ToneGroup*> naturals;
    std::vector<const ToneGroup*> sharps;
    for (const ToneGroup& group : kToneGroups) {
        (group.sharp ? sharps : naturals).push_back(&group);
    }
    ASSERT_EQ(naturals.size(), 7u);
    ASSERT_EQ(sharps.size(), 5u);
    for (std::size_t index = 0; index < naturals.size(); ++index) {
        EXPECT_EQ(naturals[index]->checkBoxY, naturals.front()->checkBoxY);
        if (index > 0) {
            // Left to right, and side by side without overlapping.
            EXPECT_GE(naturals[index]->checkBoxX,
                      naturals[index - 1]->checkBoxX + naturals[index - 1]->checkBoxWidth);
        }
    }
    // The lines between neighbouring naturals: where the next one's box begins.
    std::vector<int> lines;
    for (std::size_t index = 1; index < naturals.size(); ++index) {
        lines.push_back(naturals[index]->checkBoxX);
    }
    const auto crosses = [](const ToneGroup& sharp, int line) {
        return sharp.checkBoxX < line && line < sharp.checkBoxX + sharp.checkBoxWidth;
    };
    for (const ToneGroup* sharp : sharps) {
        SCOPED_TRACE(std::string(sharp->englishName.begin(), sharp->englishName.end()));
        EXPECT_EQ(sharp->checkBoxY + kCheckBoxHeight, naturals.front()->checkBoxY - 1)
            << "the row just above the naturals";
        // Its natural is the group before it, whose line to the next natural it crosses.
        const ToneGroup& natural = *(sharp - 1);
        const auto position = std::find(naturals.begin(), naturals.end(), &natural);
        ASSERT_NE(position, naturals.end());
        const std::size_t line = static_cast<std::size_t>(position - naturals.begin());
        for (std::size_t each = 0; each < lines.size(); ++each) {
            EXPECT_EQ(crosses(*sharp, lines[each]), each == line) << "line " << each;
        }
    }
}

} // namespace
