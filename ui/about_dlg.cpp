#include "about_dlg.h"

#include "about_template.h"
#include "program_icon.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kAboutTemplate, parent) {
    // Before the controls are built: the icon control shows the window's icon.
    setWindowIcon(LoadProgramIcon());
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A missing icon leaves the box without one; it still opens.
    const QIcon icon = LoadProgramIcon();
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
    return true;
}
