// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/auris_app.h"

#include "window/auris_dlg.h"

#include <cstdio>
#include <cstdlib>

CAurisApp::CAurisApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool CAurisApp::InitInstance(std::optional<int> language) {
    bool playerLeftBehind = false;
    {
        CAurisDlg window;
        if (language) {
            window.SetLanguageChoice(*language);
        }
        window.DoModal();
        playerLeftBehind = window.PlayerLeftBehind();
    }
    if (playerLeftBehind) {
        // A frozen sound server holds the player's thread; the clean-up at exit could wait on
        // it for good. The window is gone, and settings are written as they are chosen: end here.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return false;
}
