// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/interface_translation.h"

#include "res/program_resources.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

bool UseInterfaceTranslation(QStringView code) {
    // The application owns the one translator; it goes when the application does.
    static QPointer<QTranslator> installed;
    InitProgramResources();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Numbers follow the language of the texts around them ("1,5 s" beside Portuguese words),
    // English's too, which has no translation of its own.
    QLocale numbers(code == u"pt" ? QStringLiteral("pt_PT") : QStringLiteral("en_US"));
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(numbers);
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/audelo_%1.qm").arg(code))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = translator.release();
    return true;
}
