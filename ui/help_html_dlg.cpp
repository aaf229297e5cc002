#include "help_html_dlg.h"

#include "help_html_template.h"

CHelpHtmlDlg::CHelpHtmlDlg(QWidget* parent) : CDialog(kHelpHtmlTemplate, parent) {}

CHelpHtmlDlg::~CHelpHtmlDlg() = default;

void CHelpHtmlDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}

bool CHelpHtmlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return true;
}

bool CHelpHtmlDlg::OnCommand(int id, ControlEvent event) {
    return CDialog::OnCommand(id, event);
}

void CHelpHtmlDlg::OnButtonOK() {
    EndDialog(kIdOk);
}

void CHelpHtmlDlg::OnButtonCancel() {
    EndDialog(kIdCancel);
}
