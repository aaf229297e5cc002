// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_dlg.h"

#include "res/help_template.h"

// Runs a dialog built from a resource template: a click on OK is matched in the route table and
// ends the dialog with kIdOk, while a command that no route takes goes on to CDialog.
CHelpDlg::CHelpDlg(QWidget* parent) : CDialog(kHelpTemplate, parent) {}

CHelpDlg::~CHelpDlg() = default;

void CHelpDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}

bool CHelpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return true;
}

bool CHelpDlg::OnCommand(int id, ControlEvent event) {
    static constexpr CommandRoute<CHelpDlg> kRoutes[] = {
        {kIdOk, ControlEvent::Clicked, [](CHelpDlg& dlg) { dlg.OnOK(); }},
    };
    return DispatchCommand<CHelpDlg>(kRoutes, *this, id, event) || CDialog::OnCommand(id, event);
}

void CHelpDlg::OnOK() {
    EndDialog(kIdOk);
}
