// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/about_template.h"

#include "res/program_strings.h"
#include "res/resource_ids.h"

#include <array>

namespace {

// The program's terms: the licence by name, what it lets everyone do, where its text is, and
// that there is no warranty.
constexpr std::array<DialogControl, 10> kControls{{
    {kNoControlId, ControlKind::Icon, u"", 7, 7, 21, 20, StyleNone},
    {kNoControlId, ControlKind::Static, DIALOG_TEXT("AboutBox", "Audelo Version 1.0"), 32, 7, 119,
     8, StyleNoPrefix},
    {1, ControlKind::DefaultPushButton, DIALOG_TEXT("AboutBox", "OK"), 178, 7, 50, 16,
     StyleTabStop},
    {kNoControlId, ControlKind::Static,
     DIALOG_TEXT("AboutBox", "Audelo is free software under the GNU General Public License, "
                             "version 3 or any later version (GPL-3.0-or-later)."),
     7, 36, 191, 20, StyleNone},
    {kNoControlId, ControlKind::Static, DIALOG_TEXT("AboutBox", "Under that licence everyone may:"),
     7, 57, 193, 8, StyleNone},
    {kNoControlId, ControlKind::Static,
     DIALOG_TEXT("AboutBox", "1) run, study, copy and share the program;"), 7, 71, 182, 8,
     StyleNone},
    {kNoControlId, ControlKind::Static,
     DIALOG_TEXT("AboutBox", "2) change it and pass on changed copies, with their source "
                             "code, under the same licence."),
     7, 81, 201, 18, StyleNone},
    {kNoControlId, ControlKind::Static,
     DIALOG_TEXT("AboutBox",
                 "The full text of the licence: https://www.gnu.org/licenses/gpl-3.0.html"),
     7, 103, 211, 18, StyleNoPrefix},
    {kNoControlId, ControlKind::Static,
     DIALOG_TEXT("AboutBox", "Audelo comes with ABSOLUTELY NO WARRANTY, to the extent permitted "
                             "by law; the authors are not liable for any damages arising from "
                             "its use."),
     7, 122, 221, 27, StyleNone},
    {kNoControlId, ControlKind::Static, kMakerNotice, 117, 158, 111, 8, StyleNone},
}};

} // namespace

// The extern declaration in the included header gives this const object external linkage; without
// it the name would stay private to this file and users elsewhere would fail to link. The size of
// 235 by 173 leaves a margin of 7 at the right and bottom: the OK button ends at 178 + 50 = 228
// and the last text at 158 + 8 = 166, so a new size means moving both. The closing "AboutBox" is
// the string that every DIALOG_TEXT here passes first; rename them together. kControls has static
// storage, so its entries exist for the whole run.
const DialogTemplate kAboutTemplate{
    kIddAboutBox,
    DIALOG_TEXT("AboutBox", "About Audelo"),
    0,
    0,
    235,
    173,
    u"MS Shell Dlg",
    8,
    kControls,
    "AboutBox",
};
