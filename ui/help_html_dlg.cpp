// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_html_dlg.h"

#include "res/help_html_template.h"
#include "res/help_page.h"

#include <QDesktopServices>
#include <QTextBrowser>

namespace {

struct PageEvent {
    const char* elementId;
    void (CHelpHtmlDlg::*handler)();
};

} // namespace

CHelpHtmlDlg::CHelpHtmlDlg(QWidget* parent) : CDialog(kHelpHtmlTemplate, parent) {}

CHelpHtmlDlg::~CHelpHtmlDlg() = default;

void CHelpHtmlDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
}

bool CHelpHtmlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The view covers the whole client area, over the template's controls, and loads the page
    // afresh at each opening.
    m_browser = new QTextBrowser(this);
    m_browser->setGeometry(rect());
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpHtmlDlg::OnLinkClicked);
    m_browser->setSource(HelpPageUrl(), QTextDocument::HtmlResource);
    m_browser->raise();
    m_browser->setFocus();
    return true;
}

void CHelpHtmlDlg::OnLinkClicked(const QUrl& url) {
    static const PageEvent kPageEvents[] = {
        {"ButtonOK", &CHelpHtmlDlg::OnButtonOK},
        {"ButtonCancel", &CHelpHtmlDlg::OnButtonCancel},
    };
    if (url.isRelative() && url.path().isEmpty()) {
        for (const PageEvent& event : kPageEvents) {
            if (url.fragment() == QLatin1String(event.elementId)) {
                (this->*event.handler)();
                return;
            }
        }
        return;
    }
    // Web and mail links open outside the window; the window stays open.
    QDesktopServices::openUrl(url);
}

void CHelpHtmlDlg::OnButtonOK() {
    EndDialog(kIdOk);
}

void CHelpHtmlDlg::OnButtonCancel() {
    EndDialog(kIdCancel);
}
