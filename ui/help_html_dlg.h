#pragma once

#include "dialog.h"

class QTextBrowser;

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
    bool OnCommand(int id, ControlEvent event) override;

private:
    void OnButtonOK();
    void OnButtonCancel();

    QTextBrowser* m_browser = nullptr;
};
