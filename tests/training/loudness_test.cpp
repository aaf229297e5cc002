// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace {

class Loudness : public SoundTest {
protected:
    // The window menu's "Vary loudness" entry.
    QAction* LoudnessEntry() const {
        for (QAction* action : window->GetSystemMenu()->actions()) {
            if (action->text() == QStringLiteral("Vary loudness")) {
                return action;
            }
        }
        ADD_FAILURE() << "no \"Vary loudness\" entry";
        return nullptr;
    }

    // Ticks or unticks the entry with a click in the opened window menu, as a user does.
    void ClickLoudnessEntry() {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu* systemMenu = window->GetSystemMenu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return systemMenu->isVisible(); }, 5000));
        QAction* entry = LoudnessEntry();
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(systemMenu, Qt::LeftButton, {},
                          systemMenu->actionGeometry(entry).center());
    }

    QByteArray SettingsFileBytes() const {
        QFile file(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Plays do1 in test mode and returns the bytes the output received.
    std::vector<std::uint8_t> PlayDo1() {
        output->ClearRecord();
        ClickFrequency(0);
        EXPECT_TRUE(WaitForBuffers(1));
        return output->Played();
    }

    // 8-bit samples are unsigned around 128: the gain scales their distance from it.
    static std::vector<std::uint8_t> Scaled(int value, double decibels) {
        const double scaled = std::round((value - 128) * std::pow(10.0, decibels / 20.0));
        return std::vector<std::uint8_t>(kOneBuffer,
                                         static_cast<std::uint8_t>(128 + static_cast<int>(scaled)));
    }
};

// Off by default: samples reach the output bit for bit, and no draw is made. Ticked, each play
// is the drawn amount quieter, and the choice is kept in the user's settings.
TEST_F(Loudness, EachPlayIsTheDrawnAmountQuieterOnlyWhenTicked) {
    loudnessDropDb = 6.0;
    OpenWindow();
    Click(1009);
    ASSERT_NE(LoudnessEntry(), nullptr);
    EXPECT_TRUE(LoudnessEntry()->isCheckable());
    EXPECT_FALSE(LoudnessEntry()->isChecked());
    const int value = ValueOf("do1.wav");
    EXPECT_EQ(PlayDo1(), std::vector<std::uint8_t>(kOneBuffer, std::uint8_t(value)));
    EXPECT_EQ(loudnessDraws, 0);

    ClickLoudnessEntry();
    EXPECT_TRUE(LoudnessEntry()->isChecked());
    EXPECT_TRUE(SettingsFileBytes().contains("VaryLoudness=on"));
    for (const double drop : {6.0, 2.5, 0.0}) {
        loudnessDropDb = drop;
        EXPECT_EQ(PlayDo1(), Scaled(value, -drop)) << drop << " dB quieter";
    }
    EXPECT_EQ(loudnessDraws, 3);

    ClickLoudnessEntry();
    EXPECT_FALSE(LoudnessEntry()->isChecked());
    EXPECT_TRUE(SettingsFileBytes().contains("VaryLoudness=off"));
    loudnessDropDb = 6.0;
    EXPECT_EQ(PlayDo1(), std::vector<std::uint8_t>(kOneBuffer, std::uint8_t(value)));
}

// The settings' choice holds from the start.
TEST_F(Loudness, TheSettingsChoiceHoldsFromTheStart) {
    WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nVaryLoudness=on\n");
    loudnessDropDb = 6.0;
    OpenWindow();
    ASSERT_NE(LoudnessEntry(), nullptr);
    EXPECT_TRUE(LoudnessEntry()->isChecked());
    Click(1009);
    EXPECT_EQ(PlayDo1(), Scaled(ValueOf("do1.wav"), -6.0));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
