// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_options.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace {

struct QtOption {
    QLatin1StringView name;  // without its dash
    bool takesValue;         // from the next argument
    bool takesAttachedValue; // after "=" in the same argument
};

// QGuiApplication's and QApplication's options, and the X11 platform's -display and -geometry.
// Qt takes each with one dash or two.
constexpr QtOption kQtOptions[] = {
    {QLatin1StringView("platform"), true, false},
    {QLatin1StringView("platformpluginpath"), true, false},
    {QLatin1StringView("platformtheme"), true, false},
    {QLatin1StringView("plugin"), true, false},
    {QLatin1StringView("qmljsdebugger"), false, true},
    {QLatin1StringView("qwindowgeometry"), true, false},
    {QLatin1StringView("qwindowicon"), true, false},
    {QLatin1StringView("qwindowtitle"), true, false},
    {QLatin1StringView("reverse"), false, false},
    {QLatin1StringView("session"), true, false},
    {QLatin1StringView("style"), true, true},
    {QLatin1StringView("stylesheet"), true, true},
    {QLatin1StringView("widgetcount"), false, false},
    {QLatin1StringView("display"), true, false},
    {QLatin1StringView("geometry"), true, false},
};

// How many arguments from `at` are a Qt option and its value: 0 when it is none of Qt's.
qsizetype QtOptionLength(const QStringList& arguments, qsizetype at) {
    QStringView argument = arguments.at(at);
    if (!argument.startsWith(QLatin1Char('-'))) {
        return 0;
    }
    argument = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const QtOption& option : kQtOptions) {
        if (argument == option.name) {
            if (option.takesValue) {
                return std::min<qsizetype>(2, arguments.size() - at);
            }
            return option.takesAttachedValue ? 0 : 1;
        }
        if (option.takesAttachedValue && argument.startsWith(option.name) &&
            argument.mid(option.name.size()).startsWith(QLatin1Char('='))) {
            return 1;
        }
    }
    return 0;
}

} // namespace

QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    qsizetype at = 0;
    if (!arguments.isEmpty()) {
        kept.append(arguments.constFirst()); // the program's name
        at = 1;
    }
    while (at < arguments.size()) {
        if (arguments.at(at) == QLatin1String("--")) {
            std::copy(arguments.begin() + at, arguments.end(), std::back_inserter(kept));
            break;
        }
        const qsizetype length = QtOptionLength(arguments, at);
        if (length == 0) {
            kept.append(arguments.at(at));
            at += 1;
        } else {
            at += length;
        }
    }
    return kept;
}
