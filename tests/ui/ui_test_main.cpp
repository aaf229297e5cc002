// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests run on Qt's offscreen platform, on a screen larger than any of the dialogs, with a
// private runtime and settings folder.
#include "tests/support/offscreen_screen.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string runtimeDir = QDir::tempPath().toStdString() + "/audelo-ui-tests-XXXXXX";
    if (!mkdtemp(runtimeDir.data()) || !UseOffscreenScreen(runtimeDir, 1920, 1080)) {
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    // Settings are read from folders of the tests' own, never from the machine's.
    setenv("XDG_CONFIG_HOME", (runtimeDir + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (runtimeDir + "/xdg").c_str(), 1);

    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    QDir(QString::fromStdString(runtimeDir)).removeRecursively();
    return result;
}
