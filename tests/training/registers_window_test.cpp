// SPDX-License-Identifier: GPL-3.0-or-later
// The window menu's "Registers" through the real window: the octaves chosen and held out, kept
// in the settings, each question played from the octave drawn for it, and the status line
// naming it.
#include "tests/training/sound_sets_fixture.h"

#include "core/registers.h"
#include "wave/wave_writer.h"
#include "window/catalogue.h"
#include "window/control_ids.h"
#include "window/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

namespace {

// Octave 3 of "piano": each file filled with kOctave3Value + its tone index (the last two
// share the top value), apart from every file of the sets' own folders.
constexpr int kOctave3Value = 186;

class RegistersWindow : public SoundSetsTest {
protected:
    void SetUp() override {
        SoundSetsTest::SetUp();
        ASSERT_TRUE(QDir(SetPath("piano")).mkpath(QStringLiteral("octave3")));
        for (int index = 0; index < kToneCount; ++index) {
            CWaveWriter writer(
                (SetPath("piano") + u'/' + QString::fromStdString(OctaveFileName(3, index)))
                    .toStdString(),
                8000, 8, 1);
            std::vector<std::uint8_t> samples(
                kOneBuffer, static_cast<std::uint8_t>(std::min(kOctave3Value + index, 255)));
            auto length = static_cast<std::uint32_t>(samples.size());
            writer.Write(samples.data(), length);
            writer.Close();
        }
        settingsBefore = SettingsFileBytes();
    }

    // Opens the window menu, then "Registers" (and the submenu named `inner`, when given), as a
    // user does; the menu the entries are in.
    QMenu* OpenRegisters(const QString& inner = {}) {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu* systemMenu = window->GetSystemMenu();
        EXPECT_TRUE(QTest::qWaitFor([&] { return systemMenu->isVisible(); }, 5000));
        QMenu* menu = ClickSubmenu(*systemMenu, QStringLiteral("&Registers"));
        return menu != nullptr && !inner.isEmpty() ? ClickSubmenu(*menu, inner) : menu;
    }
    QMenu* ClickSubmenu(QMenu& menu, const QString& title) {
        QAction* entry = Entry(menu, title);
        if (entry == nullptr || entry->menu() == nullptr) {
            ADD_FAILURE() << "no submenu " << title.toStdString();
            return nullptr;
        }
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        QMenu* submenu = entry->menu();
        EXPECT_TRUE(QTest::qWaitFor([&] { return submenu->isVisible(); }, 5000));
        return submenu;
    }
    static QAction* Entry(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }
    void Choose(const QString& text, const QString& inner = {}) {
        QMenu* menu = OpenRegisters(inner);
        ASSERT_NE(menu, nullptr);
        QAction* entry = Entry(*menu, text);
        ASSERT_NE(entry, nullptr) << text.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->GetSystemMenu()->isVisible(); }, 5000));
    }
    QString Setting(const char* name) const {
        QSettings written(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")),
                          QSettings::IniFormat);
        return written.value(QStringLiteral("Settings/") + QLatin1String(name)).toString();
    }
    // The byte of the last buffer played.
    int LastPlayed() const {
        const std::vector<int> played = Played();
        return played.empty() ? -1 : played.back();
    }
};

// Nothing chosen: the catalogue's octave, the status line as it always was, nothing written.
TEST_F(RegistersWindow, TheDefaultPlaysTheCatalogueOctaveAsBefore) {
    OpenWindow();
    QMenu* menu = OpenRegisters();
    ASSERT_NE(menu, nullptr);
    QStringList checked;
    for (const QAction* entry : menu->actions()) {
        if (entry->isChecked()) {
            checked << entry->text();
        }
    }
    EXPECT_EQ(checked, (QStringList{"The catalogue's octave only", "Octave 4 (C4 to B4)"}));
    menu->close();
    window->GetSystemMenu()->close();

    Tick(0);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(LastPlayed(), ValueOf("do1.wav"));
    EXPECT_EQ(Status(), QStringLiteral("Guess the frequency:"));
    EXPECT_EQ(SettingsFileBytes(), settingsBefore);
}

// Octave 3 alone: the question, a wrong guess's tone and the question again all sound from it,
// the status line names it, and the right tone is right whatever its octave. The choice holds
// across a restart.
TEST_F(RegistersWindow, ChosenOctavesAreKeptAndQuestionsSoundInThem) {
    OpenWindow();
    Choose(QStringLiteral("Octave 3 (C3 to B3)"));
    EXPECT_EQ(Setting("Octaves"), QStringLiteral("3 4"));
    Choose(QStringLiteral("Octave 4 (C4 to B4)"));
    EXPECT_EQ(Setting("Octaves"), QStringLiteral("3"));

    Tick(0);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(LastPlayed(), kOctave3Value + ToneIndex(0, 1));
    EXPECT_EQ(Status(), QStringLiteral("Guess the frequency: (octave 3)"));

    ClickFrequency(ToneIndex(1, 1));
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(LastPlayed(), kOctave3Value + ToneIndex(1, 1));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" (C#/Db 3)"))) << Status().toStdString();
    ASSERT_TRUE(WaitForPauseEnds());
    ASSERT_TRUE(WaitForBuffers(3));
    EXPECT_EQ(LastPlayed(), kOctave3Value + ToneIndex(0, 1));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" (octave 3)"))) << Status().toStdString();

    ClickFrequency(ToneIndex(0, 1));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Right!"))) << Status().toStdString();

    window.reset();
    OpenWindow();
    QMenu* menu = OpenRegisters();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Entry(*menu, QStringLiteral("Octave 3 (C3 to B3)"))->isChecked());
    EXPECT_FALSE(Entry(*menu, QStringLiteral("Octave 4 (C4 to B4)"))->isChecked());
    EXPECT_FALSE(Entry(*menu, QStringLiteral("The catalogue's octave only"))->isChecked());
}

// The held-out octave and set never sound in training, whatever the draw; "Test yourself"
// draws them beside the rest.
TEST_F(RegistersWindow, WhatIsHeldOutSoundsOnlyInATest) {
    WriteSettings("[Settings]\nPath=\"" + SetPath("piano").toUtf8() + "\"\nOctaves=\"3 4\"\n");
    OpenWindow();
    Choose(QStringLiteral("Octave 3 (C3 to B3)"), QStringLiteral("Hold out an octave"));
    Choose(QStringLiteral("strings"), QStringLiteral("Hold out a timbre"));
    EXPECT_EQ(Setting("HoldOutOctave"), QStringLiteral("3"));
    EXPECT_EQ(Setting("HoldOutSet"), QStringLiteral("strings"));

    Tick(0);
    for (const int drawn : {0, 1}) {
        drawnValue = drawn;
        const std::size_t before = Played().size();
        Click(kIdStartButton);
        ASSERT_TRUE(WaitForBuffers(before + 1));
        // Do's sub-step `drawn + 1`, from the set's own folder.
        EXPECT_EQ(LastPlayed(), ValueOf(CatalogueFileName(ToneIndex(0, drawn + 1))))
            << "draw " << drawn;
    }

    // The test's sets are piano and the held-out strings, piano's octaves 3 and 4: the first
    // position of each draw is piano in octave 3, the second strings (in its only octave).
    struct Case {
        int drawn;
        int lowest;
        int highest;
    };
    for (const Case& c : {Case{0, kOctave3Value, 255}, Case{1, 101, 100 + kToneCount}}) {
        drawnValue = c.drawn;
        const std::size_t before = Played().size();
        QAction* entry = MenuAction(QStringLiteral("Short test, 36 tones"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        ASSERT_TRUE(WaitForBuffers(before + 1));
        EXPECT_GE(Played()[before], c.lowest) << "draw " << c.drawn;
        EXPECT_LE(Played()[before], c.highest) << "draw " << c.drawn;
        Press(Qt::Key_Escape);
        ASSERT_FALSE(window->CourseBeingRead());
    }
}

// Test mode and the interval drill play where the questions are: before any question in the
// lowest octave chosen, then in the octave of the question asked last; the status line names
// it. The drill's interval recordings exist in the catalogue's octave alone and sound there.
TEST_F(RegistersWindow, TestModeAndTheDrillPlayTheOctaveOfTheLastQuestion) {
    WriteSettings("[Settings]\nPath=\"" + SetPath("piano").toUtf8() + "\"\nOctaves=\"3 4\"\n");
    OpenWindow();
    const auto testModeClick = [&](int tone, int played, const char* named) {
        SCOPED_TRACE(named);
        Click(kIdTestButton);
        const std::size_t before = Played().size();
        ClickFrequency(tone);
        ASSERT_TRUE(WaitForBuffers(before + 1));
        EXPECT_EQ(LastPlayed(), played);
        EXPECT_TRUE(Status().endsWith(QString::fromLatin1(named))) << Status().toStdString();
        Click(kIdTestButton);
    };
    // Each draw takes position drawnValue of its pool: octave 3 at 0, octave 4 at 1.
    const auto askQuestionIn = [&](int position) {
        drawnValue = position;
        const std::size_t before = Played().size();
        Click(kIdStartButton);
        ASSERT_TRUE(WaitForBuffers(before + 1));
    };
    const auto drillTurn = [&](int played, const char* named) {
        SCOPED_TRACE(named);
        drawnValue = 0;
        const std::size_t before = Played().size();
        ASSERT_TRUE(window->RouteCommand(kIdCycleButton, ControlEvent::Clicked));
        ASSERT_TRUE(WaitForBuffers(before + 1));
        ASSERT_TRUE(window->RouteCommand(kIdCycleButton, ControlEvent::Clicked));
        EXPECT_EQ(LastPlayed(), played);
        EXPECT_TRUE(Status().endsWith(QString::fromLatin1(named))) << Status().toStdString();
    };

    const int reSharp = ToneIndex(3, 1);
    testModeClick(reSharp, kOctave3Value + reSharp, " (octave 3)");
    Tick(0);
    askQuestionIn(1);
    testModeClick(reSharp, ValueOf(CatalogueFileName(reSharp)), " (octave 4)");
    askQuestionIn(0);
    testModeClick(reSharp, kOctave3Value + reSharp, " (octave 3)");
    drillTurn(kOctave3Value + ToneIndex(0, 1), " (octave 3)");

    // A window's drill runs once. Before any question, with La to La# chosen, the drill's first
    // seven tones are the interval recordings: Do 1 is 440 Hz, in the catalogue's octave.
    window.reset();
    OpenWindow();
    Tick(0);
    Item<QComboBox>(kIdIntervalCombo)->setCurrentIndex(9);
    ASSERT_TRUE(window->RouteCommand(kIdIntervalCombo, ControlEvent::SelectionChanged));
    drillTurn(ValueOf("440.wav"), " (octave 4)");
}

} // namespace
