// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the trainer's start-up: a Qt Widgets program of one dialog and nothing else.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Minimal dialog");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("One dialog, one button."));
    auto* close = new QPushButton("Close");
    layout->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.exec();
    return 0;
}
