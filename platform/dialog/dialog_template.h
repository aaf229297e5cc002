// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

// A dialog template as data: the window and its controls in template order, which is also the
// tab order. Positions and sizes are in dialog units; texts are constant UTF-16 strings that
// the built widgets reference from here.

// Marks an English caption for translation in a context (the template's, or another one of
// the program's texts). It stays a UTF-16 literal; the translation tool reads the context and
// the text from the mark (it is told to take DIALOG_TEXT for QT_TRANSLATE_NOOP).
#define DIALOG_TEXT(context, text) u"" text

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    OwnerDrawButton, // drawn by a class of the owner's (the colour button)
    CheckBox,        // automatic two-state
    Edit,
    ComboBox, // drop-down
    GroupBox,
    Static, // static text
    Icon,   // the program icon
};

// Style bits, combined with |.
enum ControlStyle : unsigned {
    StyleNone = 0,
    StyleHidden = 1u << 0,
    StyleDisabled = 1u << 1,
    StyleReadOnly = 1u << 2,
    StyleCentered = 1u << 3,
    StyleTabStop = 1u << 4,
    StyleBorder = 1u << 5,
    StyleAutoHScroll = 1u << 6,
    StyleNumber = 1u << 7, // digits-only typing
    StyleVScroll = 1u << 8,
    StyleSort = 1u << 9,
    StyleNoPrefix = 1u << 10, // "&" is shown, not a mnemonic
};

inline constexpr int kNoControlId = -1; // controls the program never addresses

struct DialogControl {
    int id;
    ControlKind kind;
    std::u16string_view caption;
    int x, y, cx, cy;
    unsigned style;
};

struct DialogTemplate {
    int id;
    std::u16string_view caption;
    int x, y, cx, cy;
    std::u16string_view fontName; // stands for the shell dialog font
    int pointSize;
    std::span<const DialogControl> controls;
    // The translation context of the captions marked in this template: the window title and
    // the captions of buttons, check boxes, group boxes and static texts are looked up in it
    // whenever the dialog is built or its language changes; a caption without a translation
    // stays as it is.
    const char* translationContext;
};
