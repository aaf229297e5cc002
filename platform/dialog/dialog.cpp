#include "dialog.h"

#include <QMenu>
#include <QPushButton>

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    Create();
    return exec();
}

void CDialog::Create() {}

QWidget* CDialog::GetDlgItem(int) const {
    return nullptr;
}

void CDialog::EndDialog(int result) {
    done(result);
}

bool CDialog::RouteCommand(int id, ControlEvent event) {
    return OnCommand(id, event);
}

QMenu* CDialog::GetSystemMenu() {
    return m_systemMenu;
}

void CDialog::UpdateWindow() {}

QWidget* CDialog::CreateOwnerDrawButton(const DialogControl&, QWidget* parent) {
    return new QPushButton(parent);
}

void CDialog::DoDataExchange(bool) {}

bool CDialog::OnInitDialog() {
    return true;
}

bool CDialog::OnCommand(int, ControlEvent) {
    return false;
}

void CDialog::OnSysCommand(unsigned) {}

void CDialog::keyPressEvent(QKeyEvent* event) {
    QDialog::keyPressEvent(event);
}

void CDialog::contextMenuEvent(QContextMenuEvent* event) {
    QDialog::contextMenuEvent(event);
}

void CDialog::reject() {
    QDialog::reject();
}

void CDialog::accept() {
    QDialog::accept();
}

QWidget* CDialog::CreateControl(const DialogControl&) {
    return nullptr;
}

void CDialog::ConnectNotifications(const DialogControl&, QWidget*) {}
