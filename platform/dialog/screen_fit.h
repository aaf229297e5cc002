// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

// Room a window manager takes around a window: its frame and title bar.
inline constexpr QSize kWindowFrameAllowance(16, 40);

// Sizes a window to `wanted`, or smaller where the free area of its screen (that of the window it
// belongs to, else the primary one), less the frame's room, is smaller; never below the window's
// minimum size, so its layout must be able to shrink that far (a scroll area does).
void ResizeWithinScreen(QWidget& window, QSize wanted);
