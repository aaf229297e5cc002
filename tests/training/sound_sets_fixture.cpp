// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_sets_fixture.h"

#include "wave/wave_writer.h"
#include "window/catalogue.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWindow>

// Builds a temporary folder of recording sets and points the settings at one of them. SetUp writes
// each set whole through WriteSet and only then takes a file out of the two that must be
// incomplete, so the removals have to follow the writes. The settings bytes are kept last, once
// the folder setting is in place, and so include it. OpenSoundMenu works on a window that must
// already be open.
void SoundSetsTest::SetUp() {
    SoundTest::SetUp();
    ASSERT_TRUE(setsDir.isValid());
    WriteSet("piano", 0);
    WriteSet("strings", 100);
    WriteSet("partial", 0);
    QFile::remove(SetPath("partial") + QStringLiteral("/si6.wav"));
    WriteSet("tones only", 0);
    QFile::remove(SetPath("tones only") + u'/' + QString::fromStdString(kIntervalFiles.back()));
    QFile plain(setsDir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    WriteWaveFolderSetting(SetPath("piano"));
    settingsBefore = SettingsFileBytes();
}

void SoundSetsTest::WriteSet(const char* name, int offset) {
    ASSERT_TRUE(QDir(setsDir.path()).mkpath(QString::fromLatin1(name)));
    std::vector<std::string> names = kIntervalFiles;
    for (int index = 0; index < kToneCount; ++index) {
        names.push_back(CatalogueFileName(index));
    }
    for (const std::string& file : names) {
        CWaveWriter writer((SetPath(name) + "/" + QString::fromStdString(file)).toStdString(), 8000,
                           8, 1);
        // The sum is cut to one byte, so 200 + 100 would be stored as 44. The same file still
        // differs by 100 between "piano" and "strings".
        std::vector<std::uint8_t> samples(kOneBuffer,
                                          static_cast<std::uint8_t>(ValueOf(file) + offset));
        auto length = static_cast<std::uint32_t>(samples.size());
        writer.Write(samples.data(), length);
        writer.Close();
    }
}

QByteArray SoundSetsTest::SettingsFileBytes() const {
    QFile file(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
    // A file that can't be opened gives an empty array, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMenu* SoundSetsTest::OpenSoundMenu() {
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
    QMenu* systemMenu = window->GetSystemMenu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemMenu->isVisible(); }, 5000));
    QAction* soundEntry = nullptr;
    for (QAction* action : systemMenu->actions()) {
        // Both interface languages are accepted, so the menu can be opened whichever one the
        // window uses.
        if (action->menu() != nullptr && (action->text() == QStringLiteral("&Sound") ||
                                          action->text() == QStringLiteral("&Som"))) {
            soundEntry = action;
        }
    }
    if (soundEntry == nullptr) {
        // The ASSERT macros need a function returning void, so the failure is added by hand and
        // the caller gets null.
        ADD_FAILURE() << "no Sound submenu in the context menu";
        return nullptr;
    }
    QTest::mouseClick(systemMenu, Qt::LeftButton, {},
                      systemMenu->actionGeometry(soundEntry).center());
    QMenu* soundMenu = soundEntry->menu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return soundMenu->isVisible(); }, 5000));
    return soundMenu;
}
