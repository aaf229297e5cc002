// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's widget tests run on Qt's offscreen platform, with private runtime, settings
// and data folders so that they never read the machine's settings, on a screen of the size the
// build gives (AUDELO_TEST_SCREEN_WIDTH x AUDELO_TEST_SCREEN_HEIGHT).
#include "tests/support/offscreen_screen.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    std::string privateDir = QDir::tempPath().toStdString() + "/audelo-training-tests-XXXXXX";
    if (!mkdtemp(privateDir.data()) ||
        !UseOffscreenScreen(privateDir, AUDELO_TEST_SCREEN_WIDTH, AUDELO_TEST_SCREEN_HEIGHT)) {
        return 1;
    }
    const std::string configHome = privateDir + "/config";
    const std::string configDirs = privateDir + "/xdg";
    QDir().mkpath(QString::fromStdString(configHome));
    QDir().mkpath(QString::fromStdString(configDirs));
    setenv("XDG_RUNTIME_DIR", privateDir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", configDirs.c_str(), 1);
    // The progress log too: a test that wants its own sets XDG_DATA_HOME itself.
    setenv("XDG_DATA_HOME", (privateDir + "/data").c_str(), 1);

    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    QDir(QString::fromStdString(privateDir)).removeRecursively();
    return result;
}
