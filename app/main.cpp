// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/auris_app.h"
#include "app/command_line.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's messages while the application object starts its platform plugin, held back: when the
// plugin finds no display, Qt ends the process with abort() and advice to reinstall, after
// warnings that name the display it tried. The program says instead that no display was found,
// and ends with status 1.
struct HeldMessage {
    QString line;    // as Qt's default handler writes it
    QString message; // the text alone
};
QList<HeldMessage> g_startUpMessages;

void Write(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

void HoldStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        const bool named = context.category != nullptr && qstrcmp(context.category, "default") != 0;
        g_startUpMessages.append(
            {(named ? QString::fromLatin1(context.category) + QStringLiteral(": ") : QString()) +
                 message + QLatin1Char('\n'),
             message});
        return;
    }
    // The first warning names the display tried ("could not connect to display :1"), or the
    // platform that could not be loaded; with no display named, it ends in "display".
    QString cause = (g_startUpMessages.isEmpty() ? message : g_startUpMessages.constFirst().message)
                        .section(QLatin1Char('\n'), 0, 0)
                        .trimmed();
    if (cause.endsWith(QLatin1String("display")) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        cause = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    Write(QStringLiteral("audelo: no display found (%1)\n").arg(cause));
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const TrainerCommandLine commandLine = ParseTrainerCommandLine(arguments);
    if (commandLine.action != TrainerCommandLine::Action::Run) {
        return AnswerCommandLine(commandLine);
    }
    // The application object takes Qt's own options out of argv and starts the platform plugin.
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldStartUpMessage);
    CAurisApp app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& message : std::as_const(g_startUpMessages)) {
        Write(message.line);
    }
    g_startUpMessages.clear();
    app.InitInstance(commandLine.language);
    return 0;
}
