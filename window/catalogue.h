// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tone_vocabulary.h"
#include "ui/color_ref.h"

#include <array>
#include <string_view>

// How the window shows the vocabulary (core/tone_vocabulary.h): each group's names, check
// box and label, and the 72 frequency buttons with their colours.

inline constexpr ColorRef kBlack = Rgb(0, 0, 0);
inline constexpr ColorRef kWhite = Rgb(255, 255, 255);

struct ToneGroup {
    std::u16string_view portugueseName;
    std::u16string_view englishName;
    int checkBoxId;
    int checkBoxX, checkBoxY, checkBoxWidth;
    int labelBoxId;
    int labelBoxX, labelBoxY;
    bool sharp; // sharps sit in the upper row of the keyboard
    int gradient;
};

struct Gradient {
    int baseRed, baseGreen, baseBlue;
    int stepRed, stepGreen, stepBlue;
};

struct FrequencyButton {
    int id;
    int x;
};

struct ButtonColors {
    ColorRef text;
    ColorRef face;
};

inline constexpr int kCheckBoxHeight = 10;
inline constexpr int kLabelBoxWidth = 54;
inline constexpr int kLabelBoxHeight = 14;
inline constexpr int kFrequencyButtonWidth = 9;
inline constexpr int kFrequencyButtonHeight = 118;
inline constexpr int kLowerRowY = 159;
inline constexpr int kUpperRowY = 82;

// Gradients: Do, Re, Mi, Fa, Sol, La, Si. A natural and its sharp share one.
inline constexpr std::array<Gradient, 7> kGradients{{
    {255, 102, 51, -1, +4, -3},
    {232, 152, 4, +1, +8, +3},
    {255, 255, 51, -21, 0, +5},
    {0, 255, 112, +8, -4, +11},
    {102, 204, 255, +3, -5, 0},
    {149, 144, 254, +3, 0, -4},
    {196, 149, 204, +4, -3, -12},
}};

inline constexpr std::array<ToneGroup, kToneGroupCount> kToneGroups{{
    {u"Dó", u"C", 1040, 309, 26, 24, 1100, 7, 145, false, 0},
    {u"Dó#/Réb", u"C#/Db", 1041, 309, 15, 43, 1102, 61, 68, true, 0},
    {u"Ré", u"D", 1093, 343, 26, 24, 1103, 115, 145, false, 1},
    {u"Ré#/Mib", u"D#/Eb", 1042, 355, 15, 42, 1104, 169, 68, true, 1},
    {u"Mi", u"E", 1092, 377, 26, 24, 1106, 223, 145, false, 2},
    {u"Fá", u"F", 1096, 411, 26, 24, 1107, 278, 145, false, 3},
    {u"Fá#/Solb", u"F#/Gb", 1043, 411, 15, 43, 1108, 332, 68, true, 3},
    {u"Sol", u"G", 1097, 445, 26, 24, 1109, 386, 145, false, 4},
    {u"Sol#/Láb", u"G#/Ab", 1094, 457, 15, 43, 1110, 440, 68, true, 4},
    {u"Lá", u"A", 1099, 479, 26, 22, 1111, 494, 145, false, 5},
    {u"Lá#/Sib", u"A#/Bb", 1095, 503, 15, 40, 1112, 548, 68, true, 5},
    {u"Si", u"B", 1098, 513, 26, 22, 1101, 602, 145, false, 6},
}};

// By tone index. The ids are not contiguous and the x positions are not a pure multiple of 9,
// so both are listed rather than computed.
inline constexpr std::array<FrequencyButton, kToneCount> kFrequencyButtons{{
    {1000, 7},   {1001, 16},  {1002, 25},  {1003, 34},  {1004, 43},  {1005, 52},  {1006, 61},
    {1019, 70},  {1020, 79},  {1022, 88},  {1023, 97},  {1024, 106}, {1025, 115}, {1026, 124},
    {1027, 133}, {1028, 142}, {1029, 151}, {1030, 160}, {1032, 169}, {1033, 178}, {1034, 187},
    {1035, 196}, {1036, 205}, {1037, 214}, {1086, 223}, {1087, 232}, {1088, 241}, {1089, 250},
    {1090, 259}, {1091, 268}, {1044, 278}, {1045, 287}, {1046, 296}, {1047, 305}, {1048, 314},
    {1049, 323}, {1050, 332}, {1051, 341}, {1052, 350}, {1053, 359}, {1054, 368}, {1055, 377},
    {1056, 386}, {1057, 395}, {1058, 404}, {1059, 413}, {1060, 422}, {1061, 431}, {1062, 440},
    {1063, 449}, {1064, 458}, {1065, 467}, {1066, 476}, {1067, 485}, {1068, 493}, {1069, 502},
    {1070, 511}, {1071, 520}, {1072, 529}, {1073, 539}, {1074, 548}, {1075, 557}, {1076, 566},
    {1077, 575}, {1078, 584}, {1079, 593}, {1080, 602}, {1081, 611}, {1082, 620}, {1083, 629},
    {1084, 638}, {1085, 647},
}};

constexpr int FrequencyButtonY(int toneIndex) {
    return kToneGroups[ToneGroupOf(toneIndex)].sharp ? kUpperRowY : kLowerRowY;
}

// The caption of a frequency button: its sub-step digit.
constexpr char16_t SubStepDigit(int toneIndex) {
    return static_cast<char16_t>(u'0' + SubStepOf(toneIndex));
}

// White on black for sub-step 1; otherwise black on the group's gradient face, a sharp's
// faces continuing where its natural's stop (one step spent on the sharp's black sub-step 1).
ButtonColors FrequencyButtonColors(int toneIndex);
