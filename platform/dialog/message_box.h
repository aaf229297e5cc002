// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <functional>

class QWidget;

// Every message box of the program goes through here: the text, an OK button, the warning
// icon, and a title naming the program and what the box is. Modal; returns when OK is pressed.
void ShowMessageBox(QWidget* parent, QStringView text);

// Tests capture the boxes instead of showing them; an empty handler restores the real box.
using MessageBoxHandler = std::function<void(QStringView text, QStringView title)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Asks the user to confirm: the text with OK and Cancel, the question icon. Whether OK was
// pressed. Tests answer through their handler.
bool AskToConfirm(QWidget* parent, QStringView text);
using ConfirmHandler = std::function<bool(QStringView text)>;
void SetConfirmHandler(ConfirmHandler handler);

// The title every box carries, in the language installed: "Audelo - Warning".
QString MessageBoxTitle();
