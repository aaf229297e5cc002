// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_sets_fixture.h"

#include "wave/wave_writer.h"
#include "window/catalogue.h"
#include "window/sound_set_list.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using SoundMenu = SoundSetsTest;

TEST_F(SoundMenu, ListsTheSetsBesideTheFolderWithTheCurrentOneChecked) {
    OpenWindow();
    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    EXPECT_EQ(soundMenu->title(), QStringLiteral("&Sound"));
    QStringList names;
    QStringList checked;
    for (const QAction* entry : soundMenu->actions()) {
        names << entry->text();
        if (entry->isSeparator()) {
            continue;
        }
        if (entry->isChecked()) {
            checked << entry->text();
        }
        // A choice of one: the menu draws radio marks for an exclusive group's entries.
        ASSERT_NE(entry->actionGroup(), nullptr) << entry->text().toStdString();
        EXPECT_TRUE(entry->actionGroup()->isExclusive());
        EXPECT_EQ(entry->actionGroup(), soundMenu->actions().first()->actionGroup());
    }
    EXPECT_EQ(names, (QStringList{"piano", "strings", "", "Mix sets..."}));
    EXPECT_EQ(checked, QStringList{"piano"});
    soundMenu->close();
    window->GetSystemMenu()->close();

    // The shipped sets are named in the window's language, as the help names them; the menu
    // is filled afresh at each opening.
    window->ApplyLanguage(LangPortuguese);
    EXPECT_EQ(soundMenu->title(), QStringLiteral("&Som"));
    soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    names.clear();
    for (const QAction* entry : soundMenu->actions()) {
        names << entry->text();
    }
    EXPECT_EQ(names, (QStringList{"piano", "cordas", "", "Misturar conjuntos..."}));
    soundMenu->close();
    window->GetSystemMenu()->close();
}

TEST_F(SoundMenu, ChoosingASetSwitchesTheNextPlayAndWritesTheSettingsThenOnly) {
    OpenWindow();
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(SettingsFileBytes(), settingsBefore) << "start-up or a play wrote the settings";

    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    const QList<QAction*> entries = soundMenu->actions();
    ASSERT_EQ(entries.size(), 4);
    QTest::mouseClick(soundMenu, Qt::LeftButton, {},
                      soundMenu->actionGeometry(entries[1]).center());
    EXPECT_FALSE(soundMenu->isVisible());

    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(2));
    ClickFrequency(71);
    ASSERT_TRUE(WaitForBuffers(3));
    EXPECT_EQ(Played(), (std::vector<int>{ValueOf("do1.wav"), ValueOf("do1.wav") + 100,
                                          ValueOf("si6.wav") + 100}));

    QSettings written(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")),
                      QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Settings/Path")).toString(), SetPath("strings"));

    // The menu now checks the chosen set; choosing it again writes nothing.
    const QByteArray settingsAfter = SettingsFileBytes();
    QFile::remove(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
    soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    ASSERT_EQ(soundMenu->actions().size(), 4);
    EXPECT_TRUE(soundMenu->actions()[1]->isChecked());
    EXPECT_FALSE(soundMenu->actions()[0]->isChecked());
    QTest::mouseClick(soundMenu, Qt::LeftButton, {},
                      soundMenu->actionGeometry(soundMenu->actions()[1]).center());
    EXPECT_TRUE(SettingsFileBytes().isEmpty());
    EXPECT_FALSE(settingsAfter.isEmpty());
}

TEST_F(SoundMenu, ASetChosenWhenTheSettingsCannotBeWrittenStillPlaysAndTheUserIsToldWhere) {
    OpenWindow();
    // A folder where the settings file should be: no one, root included, can write the file.
    const QString settingsFile = settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf"));
    ASSERT_TRUE(QFile::remove(settingsFile));
    ASSERT_TRUE(QDir().mkpath(settingsFile));

    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    ASSERT_EQ(soundMenu->actions().size(), 4);
    QTest::mouseClick(soundMenu, Qt::LeftButton, {},
                      soundMenu->actionGeometry(soundMenu->actions()[1]).center());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(
        boxes[0].startsWith(QStringLiteral("The choice of sound holds until Audelo closes")))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(settingsFile)) << boxes[0].toStdString();
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("do1.wav") + 100});
}

// A set whose folder has gone since the menu listed it is not taken: the user is told which
// folder could not be read, the settings stay as they were, and plays go on from the old set.
TEST_F(SoundMenu, ASetWhoseFolderHasGoneIsNotTakenAndTheUserIsToldWhich) {
    OpenWindow();
    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    ASSERT_EQ(soundMenu->actions().size(), 4);
    ASSERT_TRUE(QDir(SetPath("strings")).removeRecursively());
    QTest::mouseClick(soundMenu, Qt::LeftButton, {},
                      soundMenu->actionGeometry(soundMenu->actions()[1]).center());

    EXPECT_EQ(boxes, std::vector<QString>{
                         QStringLiteral("The sound was not changed: this folder cannot be read\n") +
                         SetPath("strings")});
    EXPECT_EQ(SettingsFileBytes(), settingsBefore);
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("do1.wav")});
}

// A set one of whose files exists but cannot be read would fail on every play: it is not
// listed. The tests run as root, for whom permission bits stop no read, so the file is a link
// to a kernel setting that nobody may read (written only).
TEST_F(SoundMenu, ASetWithAFileThatCannotBeReadIsNotListed) {
    const std::filesystem::path unreadable("/proc/sys/vm/drop_caches");
    ASSERT_TRUE(std::filesystem::is_regular_file(unreadable));
    ASSERT_FALSE(std::ifstream(unreadable).is_open()) << "the machine lets it be read";
    WriteSet("locked", 200);
    const std::filesystem::path file =
        (SetPath("locked") + QStringLiteral("/la3.wav")).toStdString();
    std::filesystem::remove(file);
    std::filesystem::create_symlink(unreadable, file);

    OpenWindow();
    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    QStringList names;
    for (const QAction* entry : soundMenu->actions()) {
        names << entry->text();
    }
    EXPECT_EQ(names, (QStringList{"piano", "strings", "", "Mix sets..."}));
}

// With a thousand sets beside the current one the menu stays short and opens at once: the
// first sets by name and "More...", whose scrolling list holds every set; one chosen there is
// taken as a menu entry is.
TEST_F(SoundMenu, ManySetsGiveAShortMenuAndAListThatReachesEveryOne) {
    constexpr int kSets = 1000;
    std::vector<std::string> files = kIntervalFiles;
    for (int index = 0; index < kToneCount; ++index) {
        files.push_back(CatalogueFileName(index));
    }
    const std::filesystem::path piano = SetPath("piano").toStdString();
    for (int number = 0; number < kSets; ++number) {
        const std::filesystem::path set =
            setsDir.filePath(QStringLiteral("set%1").arg(number, 4, 10, QChar(u'0'))).toStdString();
        std::filesystem::create_directory(set);
        for (const std::string& name : files) {
            std::filesystem::create_symlink(piano / name, set / name);
        }
    }
    OpenWindow();
    QMenu* soundMenu = OpenSoundMenu();
    ASSERT_NE(soundMenu, nullptr);
    const QList<QAction*> entries = soundMenu->actions();
    EXPECT_LE(entries.size(), 25);
    EXPECT_LE(soundMenu->sizeHint().height(), 600) << "the menu runs off a small screen";
    QAction* more = entries[entries.size() - 3];
    ASSERT_EQ(more->text(), QStringLiteral("More..."));
    EXPECT_EQ(entries.last()->text(), QStringLiteral("Mix sets..."));
    EXPECT_EQ(entries.first()->text(), QStringLiteral("piano"));
    EXPECT_TRUE(entries.first()->isChecked());

    QStringList listed;
    QString selected;
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<CSoundSetList*>(QApplication::activeModalWidget());
        if (list == nullptr) {
            ADD_FAILURE() << "no list of sets";
            return;
        }
        for (int row = 0; row < list->List()->count(); ++row) {
            listed << list->List()->item(row)->text();
        }
        selected = list->List()->currentItem()->text();
        list->List()->setCurrentRow(kSets); // set0999
        list->accept();
    });
    QTest::mouseClick(soundMenu, Qt::LeftButton, {}, soundMenu->actionGeometry(more).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listed.isEmpty(); }, 20000));

    ASSERT_EQ(listed.size(), kSets + 2);
    EXPECT_EQ(listed.first(), QStringLiteral("piano"));
    EXPECT_EQ(listed[kSets], QStringLiteral("set0999"));
    EXPECT_EQ(listed.last(), QStringLiteral("strings"));
    EXPECT_EQ(selected, QStringLiteral("piano"));
    EXPECT_TRUE(SettingsFileBytes().contains("set0999"));
}

} // namespace
