// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog.h"

class QTextBrowser;
class QUrl;

// The help window: the help page, from the program's resources, in a browser view over the
// whole client area. Links open outside the window, through the desktop's URL handler.
class CHelpHtmlDlg : public CDialog {
    Q_OBJECT
public:
    explicit CHelpHtmlDlg(QWidget* parent = nullptr);
    ~CHelpHtmlDlg() override;

    QTextBrowser* Browser() const { return m_browser; }

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    // Page events: a click on a link to one of these element ids ends the window.
    void OnButtonOK();
    void OnButtonCancel();
    void OnLinkClicked(const QUrl& url);

    QTextBrowser* m_browser = nullptr;
};
