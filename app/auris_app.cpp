// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/auris_app.h"

#include "training/auris_dlg.h"

CAurisApp::CAurisApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool CAurisApp::InitInstance(std::optional<int> language) {
    {
        CAurisDlg window;
        if (language) {
            window.SetLanguageChoice(*language);
        }
        window.DoModal();
    }
    return false;
}
