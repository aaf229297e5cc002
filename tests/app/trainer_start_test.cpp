// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer started by its own main with a command line, on Qt's offscreen platform: what the
// window shows first.
#include "platform/dialog/message_box.h"
#include "window/auris_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The trainer's main, renamed when it is built into this test.
int AudeloMain(int argc, char** argv);

namespace {

// The caption of the Start button in the first window the program showed.
QString g_startCaption;

// Runs with every application object the program makes: watches for the main window, reads
// its Start button once it is up, then closes it as a user does.
void WatchForTheWindow() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CAurisDlg*>(widget);
            if (window != nullptr && window->isVisible()) {
                if (auto* start = qobject_cast<QAbstractButton*>(window->GetDlgItem(1007))) {
                    g_startCaption = start->text();
                }
                window->close();
            }
        }
    });
    poll->start(10);
}

} // namespace

TEST(TrainerStart, TheWindowStartsInTheLanguageTheCommandLineAsksFor) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("config/Corvane")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("sounds")));
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8().constData(), 1);
    setenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("machine")).toUtf8().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toUtf8().constData(), 1);
    setenv("PULSE_SERVER", home.filePath(QStringLiteral("no-server")).toUtf8().constData(), 1);
    std::vector<QString> boxes;
    SetMessageBoxHandler([&](QStringView text, QStringView) { boxes.push_back(text.toString()); });
    qAddPreRoutine(WatchForTheWindow);

    struct Case {
        std::vector<std::string> arguments; // the program's name first
        const char* settingsLanguage;       // the Language value in the settings, if any
        const char* startCaption;
    };
    const Case cases[] = {
        {{"audelo", "--language", "pt"}, nullptr, "Começar"},
        {{"audelo", "--language", "en"}, "pt", "Start"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.arguments.back());
        QFile settings(home.filePath(QStringLiteral("config/Corvane/Audelo.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Settings]\nPath=\"" + home.filePath(QStringLiteral("sounds")).toUtf8() +
                       "\"\n");
        if (c.settingsLanguage != nullptr) {
            settings.write(QByteArray("Language=") + c.settingsLanguage + "\n");
        }
        settings.close();

        std::vector<char*> argv;
        for (std::string& argument : c.arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        g_startCaption.clear();
        EXPECT_EQ(AudeloMain(static_cast<int>(c.arguments.size()), argv.data()), 0);
        EXPECT_EQ(g_startCaption.toStdString(), c.startCaption);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    SetMessageBoxHandler({});
}
