// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/help_template.h"

#include "res/resource_ids.h"

#include <array>

namespace {

// The texts are plain literals, without the DIALOG_TEXT used for the About box. The figure 72 is
// 12 tones times 6 frequencies and is written out in three of the paragraphs, so a change to
// either factor means editing all three. By the same account, two chosen tones with "1-3" leave 2
// * 3 = 6 frequencies to draw from. Positions are fixed: a paragraph that grows needs a larger
// height here, and those below it a larger y.
constexpr std::array<DialogControl, 9> kControls{{
    {1, ControlKind::DefaultPushButton, u"OK", 376, 266, 50, 14, StyleTabStop},
    {kNoControlId, ControlKind::Static, u"Welcome to Audelo v1.0.", 7, 7, 98, 14, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"Audelo helps you acquire the \"absolute ear\", the ability to recognise pitches "
     u"(absolute pitch). Instead of using only the twelve tones from C to B, it uses their "
     u"frequencies and the intermediate frequencies between each tone and the next: between "
     u"C and C# lie C1 (that is, C), C2 (a little higher than C1), C3 (a little higher than "
     u"C2) and so on up to C6, just a little lower than C#. The mapping goes on up to B6, "
     u"just a little lower than the C1 of the next octave. Your task is to hear a random "
     u"pitch out of the 72 available and to guess it.",
     7, 28, 419, 57, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"This forces you to listen carefully to subtle changes in pitch and maps what you hear "
     u"onto finer units, so that the boundary between two neighbouring notes becomes "
     u"clearer, easier to perceive and easier to remember.",
     7, 90, 419, 26, StyleNone},
    {kNoControlId, ControlKind::Static, u"Controls", 7, 126, 70, 8, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"Choose one or more notes with the check boxes and press \"Start\": a random frequency "
     u"from the groups of the chosen tones is played. Guess it with any of the 72 buttons. "
     u"After a miss you hear first the frequency you chose, then the actual one, which you "
     u"must guess again. The score shows \"right answers / total answers\".",
     7, 146, 419, 47, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"The buttons next to \"Test\" limit the draw to the first frequencies of each tone "
     u"group: \"1-2\" to the first two, \"1-3\" to the first three, and so on up to "
     u"\"1-6\", which allows all six frequencies of each chosen group.",
     7, 191, 419, 36, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"The \"Test\" button switches to a mode in which no random sound is played and a "
     u"click on any of the 72 buttons plays its frequency.",
     7, 228, 419, 18, StyleNone},
    {kNoControlId, ControlKind::Static, u"Have fun!", 7, 252, 419, 8, StyleNone},
}};

} // namespace

// The null last field goes with the plain literals above, where the templates built with
// DIALOG_TEXT give a name. The width of 433 leaves 7 beside the paragraphs, which end at 7 + 419 =
// 426, and the height of 287 leaves 7 below the button, which ends at 266 + 14 = 280.
const DialogTemplate kHelpTemplate{
    kIddHelp, u"Help", 0, 0, 433, 287, u"MS Shell Dlg", 8, kControls, nullptr,
};
