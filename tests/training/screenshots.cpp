// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every window of the trainer in both languages into PNG files, for the documentation:
// the main window, its menu, the About box, the help window and a message box.
// scripts/take-screenshots.sh runs it on a private X server.
//
//     audelo_screenshots OUTDIR

#include "platform/dialog/message_box.h"
#include "res/interface_translation.h"
#include "tests/support/memory_sound_output.h"
#include "training/auris_dlg.h"
#include "training/catalogue.h"
#include "training/texts.h"
#include "ui/about_dlg.h"
#include "ui/help_html_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "audelo_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool ShowAndSave(CDialog& dialog, const QDir& folder, const QString& name) {
    dialog.Create();
    dialog.show();
    const bool saved = QTest::qWaitForWindowExposed(&dialog) && Save(dialog, folder, name);
    dialog.close();
    return saved;
}

bool Shoot(const QDir& folder, int language, const QString& code) {
    auto window = std::make_unique<CAurisDlg>(
        std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant));
    window->SetLanguageChoice(language);
    window->Create();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return false;
    }
    for (int group : {0, 4, 7}) {
        qobject_cast<QCheckBox*>(window->GetDlgItem(kToneGroups[group].checkBoxId))
            ->setChecked(true);
    }
    bool saved = Save(*window, folder, QStringLiteral("main-window-") + code);

    QMenu* menu = window->GetSystemMenu();
    menu->popup(window->mapToGlobal(QPoint(40, 40)));
    saved = QTest::qWaitForWindowExposed(menu) &&
            Save(*menu, folder, QStringLiteral("window-menu-") + code) && saved;
    menu->hide();

    CAboutDlg about;
    saved = ShowAndSave(about, folder, QStringLiteral("about-") + code) && saved;
    CHelpHtmlDlg help;
    saved = ShowAndSave(help, folder, QStringLiteral("help-") + code) && saved;

    // The real box, photographed while it waits for OK.
    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saved = Save(*box, folder, QStringLiteral("message-box-") + code) && saved;
            box->accept();
        }
    });
    ShowMessageBox(window.get(), TextRef(TextsOfLanguage(language)->messages[MsgWaveFileError]));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audelo_screenshots OUTDIR\n");
        return 2;
    }
    QTemporaryDir settings;
    QTemporaryDir sounds;
    if (!settings.isValid() || !sounds.isValid() ||
        !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "audelo_screenshots: cannot make the folders\n");
        return 1;
    }
    // Settings of its own, naming an (empty) sound folder, so that no box opens at start-up.
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", settings.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", settings.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir(settings.path()).mkpath(QStringLiteral("Corvane"));
    QFile file(settings.filePath(QStringLiteral("Corvane/Audelo.conf")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[Settings]\nPath=\"" + sounds.path().toUtf8() + "\"\n") < 0) {
        std::fprintf(stderr, "audelo_screenshots: cannot write the settings\n");
        return 1;
    }
    file.close();

    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool english = Shoot(folder, LangEnglish, QStringLiteral("en"));
    const bool portuguese = Shoot(folder, LangPortuguese, QStringLiteral("pt"));
    UseInterfaceTranslation(u"en");
    return english && portuguese ? 0 : 1;
}
