// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog.h"

// The older static-text help dialog. Built with the program, never opened by it.
class CHelpDlg : public CDialog {
    Q_OBJECT
public:
    explicit CHelpDlg(QWidget* parent = nullptr);
    ~CHelpDlg() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ControlEvent event) override;

private:
    void OnOK();
};
