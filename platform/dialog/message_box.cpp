// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// The replacement tests install; empty when the real box is shown.
MessageBoxHandler& Handler() {
    // Built on first use and returned by reference, so the same object serves both the check
    // before a box and the setter.
    static MessageBoxHandler handler;
    return handler;
}

ConfirmHandler& Confirm() {
    static ConfirmHandler handler;
    return handler;
}

} // namespace

QString MessageBoxTitle() {
    // Looked up on each call, so the title follows a change of language.
    return QCoreApplication::translate("MessageBox", "Audelo - Warning");
}

void ShowMessageBox(QWidget* parent, QStringView text) {
    const QString title = MessageBoxTitle();
    if (Handler()) {
        Handler()(text, title);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text.toString(), QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

bool AskToConfirm(QWidget* parent, QStringView text) {
    // The handler's answer stands in for the button, and the parent goes unused.
    if (Confirm()) {
        return Confirm()(text);
    }
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("MessageBox", "Audelo"),
                    text.toString(), QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Enter on the newly opened box therefore declines.
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape or closing the box counts as Cancel, so it gives false.
    return box.exec() == QMessageBox::Ok;
}

void SetConfirmHandler(ConfirmHandler handler) {
    Confirm() = std::move(handler);
}
