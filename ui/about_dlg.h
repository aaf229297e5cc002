// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog.h"

// The About box: program name and version, terms of use, contact and notice.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;
};
