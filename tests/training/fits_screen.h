// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <string>
#include <vector>

class QWidget;

// What keeps a shown top-level window from being read whole on a screen whose free area is
// `screen`, one line each: the window's frame (with room for a window manager's frame and title
// bar) past the screen, a widget outside the part of its parent that shows it (contents of a
// scroll area are reached by scrolling and may lie outside it), and a caption cut short: a
// label's text, a button's, check box's or radio button's caption, a group box's title, or a
// chart's title or axis label shortened with an ellipsis. Empty when the window fits.
std::vector<std::string> ScreenFitFaults(const QWidget& window, const QRect& screen);
