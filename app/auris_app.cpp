#include "app/auris_app.h"

#include "training/auris_dlg.h"

CAurisApp::CAurisApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool CAurisApp::InitInstance() {
    {
        CAurisDlg window;
        window.DoModal();
    }
    return false;
}
