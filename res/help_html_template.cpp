// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/help_html_template.h"

#include "res/resource_ids.h"

#include <array>

namespace {

// The button ends at 376 + 50 = 426 and 375 + 14 = 389, 7 short of the 433 by 396 window.
constexpr std::array<DialogControl, 1> kControls{{
    {1, ControlKind::DefaultPushButton, DIALOG_TEXT("HelpWindow", "OK"), 376, 375, 50, 14,
     StyleTabStop},
}};

} // namespace

// The last string equals the first argument of both DIALOG_TEXT entries.
const DialogTemplate kHelpHtmlTemplate{
    kIddHelpHtml,
    DIALOG_TEXT("HelpWindow", "Audelo Help"),
    0,
    0,
    433,
    396,
    u"MS Shell Dlg",
    8,
    kControls,
    "HelpWindow",
};
