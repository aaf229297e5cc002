// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/progress_command.h"
#include "app/qt_options.h"
#include "app/sung_command.h"
#include "app/test_plan_command.h"

#include "window/language_code.h"
#include "window/progress_location.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace {

// Turns the argument list into one TrainerCommandLine, then acts on it. Parsing returns at the
// first check that settles the matter, so the order of the checks decides which request wins. It
// does none of the work asked for, though building the help text reads the preset folder.
// AnswerCommandLine then calls the command named by the action and hands back its exit status. The
// two meet only in the struct, whose text field means something different for each action.
constexpr char kProgram[] = "audelo";

// Written by byte count as UTF-8, whatever the locale.
void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The parser's help text begins with a usage line that names the running application, which
// does not exist yet; ours names the program.
QString HelpText(const QCommandLineParser& parser) {
    // The cut begins at the first line break itself, so the parser's own break ends our usage
    // line.
    const QString text = parser.helpText();
    // The last arg call binds to the closing literal alone; a percent sign in the parser's text is
    // left as it is.
    return QStringLiteral("Usage: %1 [options]").arg(QLatin1String(kProgram)) +
           text.mid(text.indexOf(QLatin1Char('\n'))) +
           QStringLiteral(
               "\nTest presets: %1.\n"
               "\nQt's own options (-platform NAME, -style NAME, -reverse, -display NAME and\n"
               "the others Qt documents) are passed to Qt.\n"
               "\nExit status: 0 when the window was closed, the progress was exported or\n"
               "imported, a recording was heard or the presets or a plan were printed, 1 when\n"
               "no display was found or an export, import, recording or preset could not be\n"
               "read, 2 for a usage error (an unknown test preset too).\n")
               .arg(TestPresetNames());
}

// The message comes without program name or line break; AnswerCommandLine adds both.
TrainerCommandLine UsageError(const QString& message) {
    return {TrainerCommandLine::Action::UsageError, std::nullopt, message};
}

} // namespace

// Errors in the options come first, then help and version, then the rules on combining options,
// then the actions. The language is looked at last, since only the window uses it.
TrainerCommandLine ParseTrainerCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ear training for absolute pitch: hear a recorded frequency and guess it\n"
                       "on a keyboard of 72 colour buttons."));
    // Defined by hand because addHelpOption would bring -h and --help-all along with it.
    const QCommandLineOption help(QStringList{QStringLiteral("help")},
                                  QStringLiteral("Display this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("version")},
                                     QStringLiteral("Output version information and exit."));
    const QCommandLineOption language(
        QStringList{QStringLiteral("language")},
        QStringLiteral("Show the interface in LANG: en (English, the default) or pt "
                       "(Portuguese)."),
        QStringLiteral("LANG"));
    // The parser takes the next argument as the value even when it begins with a dash, so "-"
    // arrives unchanged in text, and ExportProgress tests for it.
    const QCommandLineOption exportProgress(
        QStringList{QStringLiteral("export-progress")},
        QStringLiteral("Write every answer of the progress log to FILE as CSV (- for standard "
                       "output) and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption importProgress(
        QStringList{QStringLiteral("import-progress")},
        QStringLiteral("Add the answers of the CSV FILE (- for standard input) to the progress "
                       "log and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption sung(
        QStringList{QStringLiteral("sung")},
        QStringLiteral("Print what Sing takes from the WAV recording FILE (the tone and sub-step "
                       "named nearest, its octave, cents from it, the onset and the stable "
                       "stretch; or silence, noise, no steady pitch or out of range) and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption listTestPresets(
        QStringList{QStringLiteral("list-test-presets")},
        QStringLiteral("Print the presets of \"Test yourself\", id and title, and exit."));
    const QCommandLineOption testPlan(
        QStringList{QStringLiteral("test-plan")},
        QStringLiteral("Print the plan of the test PRESET as CSV, one line a trial (order, "
                       "practice or scored, tone, sub-step, octave, set, level in dB), and "
                       "exit."),
        QStringLiteral("PRESET"));
    // The upper bound is 2^64 - 1, the largest std::uint64_t. The default quoted here repeats
    // kDefaultPlanSeed and has to change with it.
    const QCommandLineOption seed(
        QStringList{QStringLiteral("seed")},
        QStringLiteral("Draw the plan of --test-plan from N (0 to 18446744073709551615; 1 by "
                       "default): the same N, the same plan."),
        QStringLiteral("N"));
    // The help text lists the options in the order they are added.
    parser.addOption(language);
    parser.addOption(exportProgress);
    parser.addOption(importProgress);
    parser.addOption(sung);
    parser.addOption(listTestPresets);
    parser.addOption(testPlan);
    parser.addOption(seed);
    parser.addOption(help);
    parser.addOption(version);

    // Qt's options must go first: the parser would read "-platform" as the short options p, l, a
    // and so on, and refuse them.
    if (!parser.parse(WithoutQtOptions(arguments))) {
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown name, a known option was misused, such as a final --sung without its
        // FILE; the parser's own text says which.
        if (unknown.isEmpty()) {
            return UsageError(parser.errorText());
        }
        // Only the first unknown name is reported. One letter means a single dash was typed:
        // "-help" is read as h, e, l, p and reported as '-h'.
        const QString& name = unknown.constFirst();
        return UsageError(QStringLiteral("unknown option '%1%2'")
                              .arg(QLatin1String(name.size() == 1 ? "-" : "--"), name));
    }
    // Tested before the rules below, so --help answers even beside a stray argument or two
    // actions, and wins over --version.
    if (parser.isSet(help)) {
        return {TrainerCommandLine::Action::ShowHelp, std::nullopt, HelpText(parser)};
    }
    if (parser.isSet(version)) {
        return {
            TrainerCommandLine::Action::ShowVersion, std::nullopt,
            QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QLatin1String(AUDELO_VERSION))};
    }
    // Files and presets are option values, so nothing may stand alone: "--export-progress a.csv
    // b.csv" stops at b.csv.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    }
    // Counts different actions, not repeats: "--sung a --sung b" counts as one, and value() gives
    // the last, b.
    int actions = 0;
    // A new action belongs in this list too; without it, a second action on the line would be
    // dropped silently by the chain of returns below.
    for (const QCommandLineOption* option :
         {&exportProgress, &importProgress, &sung, &listTestPresets, &testPlan}) {
        actions += parser.isSet(*option) ? 1 : 0;
    }
    if (actions > 1) {
        return UsageError(QStringLiteral("--export-progress, --import-progress, --sung, "
                                         "--list-test-presets and --test-plan exclude each "
                                         "other"));
    }
    // Must come before the actions return, or "--sung FILE --seed 3" would pass with the seed
    // ignored.
    if (parser.isSet(seed) && !parser.isSet(testPlan)) {
        return UsageError(QStringLiteral("--seed is only for --test-plan"));
    }
    if (parser.isSet(listTestPresets)) {
        return {TrainerCommandLine::Action::ListTestPresets, std::nullopt, {}};
    }
    if (parser.isSet(testPlan)) {
        // The preset's name is not checked here; PrintTestPlan looks it up and gives status 2 for
        // an unknown one. The seed keeps its default unless --seed replaces it.
        TrainerCommandLine commandLine{TrainerCommandLine::Action::TestPlan, std::nullopt,
                                       parser.value(testPlan)};
        if (parser.isSet(seed)) {
            const QString value = parser.value(seed);
            bool number = false;
            // The flag turns false on overflow, as for 18446744073709551616; "+5" converts, and is
            // refused by the digit test.
            commandLine.seed = value.toULongLong(&number);
            // toULongLong takes a sign, blanks and 0x; a seed is plain decimal digits.
            if (!number || value.isEmpty() ||
                !std::all_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); })) {
                return UsageError(
                    QStringLiteral("invalid value '%1' for --seed (0 to 18446744073709551615)")
                        .arg(value));
            }
        }
        return commandLine;
    }
    if (parser.isSet(sung)) {
        return {TrainerCommandLine::Action::Sung, std::nullopt, parser.value(sung)};
    }
    if (parser.isSet(exportProgress)) {
        return {TrainerCommandLine::Action::ExportProgress, std::nullopt,
                parser.value(exportProgress)};
    }
    if (parser.isSet(importProgress)) {
        return {TrainerCommandLine::Action::ImportProgress, std::nullopt,
                parser.value(importProgress)};
    }
    TrainerCommandLine commandLine;
    if (parser.isSet(language)) {
        const QString code = parser.value(language);
        // Without --language the field stays empty, and InitInstance then sets no language on the
        // window.
        commandLine.language = LanguageOfCode(code.toStdString());
        if (!commandLine.language) {
            return UsageError(QStringLiteral("unknown language '%1' (en or pt)").arg(code));
        }
    }
    return commandLine;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators points out
// an action added without a case.
int AnswerCommandLine(const TrainerCommandLine& commandLine) {
    switch (commandLine.action) {
    case TrainerCommandLine::Action::ShowHelp:
    case TrainerCommandLine::Action::ShowVersion:
        Write(stdout, commandLine.text);
        return 0;
    case TrainerCommandLine::Action::UsageError:
        // Both values are filled in by one arg call, so a "%1" typed by the user and quoted in the
        // message is not replaced in turn.
        Write(stderr, QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                          .arg(QLatin1String(kProgram), commandLine.text));
        return 2;
    case TrainerCommandLine::Action::ExportProgress:
        return ExportProgress(commandLine.text, ProgressLogPath());
    case TrainerCommandLine::Action::ImportProgress:
        return ImportProgress(commandLine.text, ProgressLogPath());
    case TrainerCommandLine::Action::Sung:
        return PrintSung(commandLine.text);
    case TrainerCommandLine::Action::ListTestPresets:
        return ListTestPresets();
    case TrainerCommandLine::Action::TestPlan:
        return PrintTestPlan(commandLine.text, commandLine.seed);
    // main opens the window for Run and does not call this function then; the case completes the
    // switch.
    case TrainerCommandLine::Action::Run:
        break;
    }
    return 0;
}
