#include "about_dlg.h"

#include "about_template.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kAboutTemplate, parent) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return true;
}
