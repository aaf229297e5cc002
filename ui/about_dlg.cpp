// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_dlg.h"

#include "res/about_template.h"
#include "res/program_icon.h"

// The icon is set before the controls are built: the icon control shows the window's icon.
// A missing icon leaves the box without one; it still opens.
CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kAboutTemplate, parent) {
    const QIcon icon = LoadProgramIcon();
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}
