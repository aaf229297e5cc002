// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer started as its main does: the command line parsed, then the application object's
// start-up routine running the window modally, on Qt's offscreen platform.
#include "app/auris_app.h"
#include "app/command_line.h"
#include "platform/dialog/message_box.h"
#include "training/auris_dlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The caption of the Start button in the window that the start-up routine shows, read once the
// window is up; the window is then closed as a user closes it.
QString StartCaptionOfTheWindowShownFor(CAurisApp& app, const QStringList& arguments) {
    const TrainerCommandLine commandLine =
        ParseTrainerCommandLine(QStringList{QStringLiteral("audelo")} + arguments);
    EXPECT_EQ(commandLine.action, TrainerCommandLine::Action::Run);
    QString caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CAurisDlg*>(widget);
            if (window != nullptr && window->isVisible()) {
                if (auto* start = qobject_cast<QAbstractButton*>(window->GetDlgItem(1007))) {
                    caption = start->text();
                }
                window->close();
            }
        }
    });
    poll.start(10);
    app.InitInstance(commandLine.language);
    return caption;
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

    int argc = 1;
    char name[] = "audelo";
    char* argv[] = {name, nullptr};
    CAurisApp app(argc, argv);

    struct Case {
        QStringList arguments;
        const char* settingsLanguage; // the Language value in the settings, if any
        const char* startCaption;
    };
    const Case cases[] = {
        {{"--language", "pt"}, nullptr, "Começar"},
        {{"--language", "en"}, "pt", "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QFile settings(home.filePath(QStringLiteral("config/Corvane/Audelo.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Settings]\nPath=\"" + home.filePath(QStringLiteral("sounds")).toUtf8() +
                       "\"\n");
        if (c.settingsLanguage != nullptr) {
            settings.write(QByteArray("Language=") + c.settingsLanguage + "\n");
        }
        settings.close();

        EXPECT_EQ(StartCaptionOfTheWindowShownFor(app, c.arguments).toStdString(), c.startCaption);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    SetMessageBoxHandler({});
}
