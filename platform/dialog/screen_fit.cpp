// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Caps the wanted size to the screen's free area before resizing; with no screen found, the size
// is used unchanged.
void ResizeWithinScreen(QWidget& window, QSize wanted) {
    const QWidget* host =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = host != nullptr ? host->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // Width and height are capped separately: a 1920x1080 free area allows at most 1904x1040.
        wanted = wanted.boundedTo(screen->availableGeometry().size() - kWindowFrameAllowance);
    }
    window.resize(wanted);
}
