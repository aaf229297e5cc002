#pragma once

#include <QApplication>

// The application object: the program's one QApplication and its start-up routine.
class CAurisApp : public QApplication {
    Q_OBJECT
public:
    CAurisApp(int& argc, char** argv);

    // Constructs the main window, runs it modally and destroys it. Always false: the program
    // ends when it returns instead of running a message loop of its own.
    bool InitInstance();
};
