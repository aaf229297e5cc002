// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <optional>

// The application object: the program's one QApplication and its start-up routine.
class CAurisApp : public QApplication {
    Q_OBJECT
public:
    CAurisApp(int& argc, char** argv);

    // Constructs the main window, runs it modally and destroys it; the window starts in the
    // language given, if any. Always false: the program ends when it returns instead of running
    // a message loop of its own.
    bool InitInstance(std::optional<int> language = std::nullopt);
};
