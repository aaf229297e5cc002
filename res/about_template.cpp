// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/about_template.h"

#include "res/joined_text.h"
#include "res/program_strings.h"
#include "res/resource_ids.h"

#include <array>

namespace {

constexpr std::u16string_view kContactLabel = u"Contact: ";
constexpr auto kContactLine =
    JoinText<kContactLabel.size() + kMakerEmail.size()>({kContactLabel, kMakerEmail});

constexpr std::array<DialogControl, 12> kControls{{
    {kNoControlId, ControlKind::Icon, u"", 7, 7, 21, 20, StyleNone},
    {kNoControlId, ControlKind::Static, u"Audelo Version 1.0", 32, 7, 119, 8, StyleNoPrefix},
    {1, ControlKind::DefaultPushButton, u"OK", 178, 7, 50, 16, StyleTabStop},
    {kNoControlId, ControlKind::Static,
     u"This software is the property of its owner, who reserves all legal rights in it.", 7, 36,
     191, 20, StyleNone},
    {kNoControlId, ControlKind::Static, u"However, the owner grants the following rights to users:",
     7, 57, 193, 8, StyleNone},
    {kNoControlId, ControlKind::Static, u"1) The right to make personal copies of the software.", 7,
     71, 182, 8, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"2) The right to distribute the software free of charge to other users.", 7, 81, 201, 18,
     StyleNone},
    {kNoControlId, ControlKind::Static,
     u"No further rights are granted or are to be assumed, including the right to create "
     u"derivative works.",
     7, 103, 211, 18, StyleNone},
    {kNoControlId, ControlKind::Static,
     u"The software is provided \"as-is\", without any express or implied warranty. The "
     u"author is not liable for any damages arising from the use of this software.",
     7, 122, 221, 27, StyleNone},
    // Wide enough for our whole e-mail address on one line.
    {kNoControlId, ControlKind::Static, kContactLine.View(), 7, 154, 221, 8, StyleNone},
    {kNoControlId, ControlKind::Static, kMakerWebPage, 7, 164, 221, 8, StyleNone},
    {kNoControlId, ControlKind::Static, kMakerNotice, 117, 178, 111, 8, StyleNone},
}};

} // namespace

const DialogTemplate kAboutTemplate{
    kIddAboutBox, u"About Audelo", 0, 0, 235, 193, u"MS Shell Dlg", 8, kControls,
};
