// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/sound_fixture.h"

#include "platform/settings/settings_store.h"
#include "window/progress_location.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

using std::chrono::milliseconds;

const QString kTooLate =
    QStringLiteral("Too late: no answer within the answer time of 1.5 s. Counted as wrong; the "
                   "same question plays again...");
const QString kRight = QStringLiteral("Right! Press \"Start\" to hear a new frequency...");

class AnswerTime : public SoundTest {
protected:
    // A progress log of the test's own.
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(dataHome.IsValid());
    }

    void WriteSettingsWithAnswerTime(const QByteArray& value) {
        WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nAnswerTime=" + value +
                      "\n");
    }
    QMenu* AnswerTimeMenu() {
        for (QAction* action : window->GetSystemMenu()->actions()) {
            if (action->menu() != nullptr && action->text() == QStringLiteral("Answer time")) {
                return action->menu();
            }
        }
        ADD_FAILURE() << "no Answer time menu";
        return nullptr;
    }
    QStringList Entries(bool checkedOnly) {
        QStringList entries;
        for (const QAction* entry : AnswerTimeMenu()->actions()) {
            if (!checkedOnly || entry->isChecked()) {
                entries << entry->text();
            }
        }
        return entries;
    }
    static std::optional<std::string> AnswerTimeSetting() {
        CSettingsStore settings;
        return settings.OpenKey() ? settings.QueryValue("AnswerTime", 16) : std::nullopt;
    }

    PrivateDataFolder dataHome;
};

// The question runs out of time once: a miss is counted, the status line says so, the
// question's tone sounds again and the question stays open for a right answer.
TEST_F(AnswerTime, ALateQuestionCountsAMissAndStaysOpen) {
    WriteSettingsWithAnswerTime("1500");
    // The first window runs out at once; the next is never reached in the test.
    queuedAnswerWaits = {milliseconds(0)};
    answerWait = std::chrono::hours(1);
    waitForSound = true;
    OpenWindow();
    Tick(5);
    drawnValue = 3;
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Status(), kTooLate);
    EXPECT_EQ(Score(), QStringLiteral("0 / 1"));
    EXPECT_EQ(Played(), (std::vector<int>{34, 34}));
    EXPECT_EQ(answerWindows, (std::vector<milliseconds>{milliseconds(1500), milliseconds(1500)}));
    ClickFrequency(33);
    EXPECT_EQ(Status(), kRight);
    EXPECT_EQ(Score(), QStringLiteral("0 / 1 (1 / 1)"));
    EXPECT_TRUE(boxes.empty()) << "the progress log takes the miss without failing";

    // The log has the miss as the first attempt, with no tone answered and the window as its
    // reaction time, and the right answer as the second.
    const std::vector<progress::Trial> rows = LoggedRows(ProgressLogPath());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ToneStem(rows[0].target), "fa4");
    EXPECT_FALSE(rows[0].answer);
    EXPECT_EQ(rows[0].attempt, 1);
    EXPECT_FALSE(rows[0].correct);
    EXPECT_TRUE(rows[0].late);
    EXPECT_EQ(rows[0].reactionMs, 1500);
    EXPECT_EQ(ToneStem(rows[1].target), "fa4");
    EXPECT_EQ(rows[1].answer, ToneOfStem("fa4"));
    EXPECT_EQ(rows[1].attempt, 2);
    EXPECT_TRUE(rows[1].correct);
    EXPECT_FALSE(rows[1].late);
    EXPECT_EQ(rows[1].session, rows[0].session);
    // Each with the answer window it was timed by.
    EXPECT_EQ(rows[0].answerWindowMs, 1500);
    EXPECT_EQ(rows[1].answerWindowMs, 1500);
}

// Off by default: a question waits for its answer however long it takes.
TEST_F(AnswerTime, OffByDefaultAndChoiceIsRemembered) {
    OpenWindow();
    EXPECT_EQ(Entries(false),
              (QStringList{QStringLiteral("Off"), QStringLiteral("1.5 s"), QStringLiteral("2 s"),
                           QStringLiteral("3 s"), QStringLiteral("5 s")}));
    EXPECT_EQ(Entries(true), QStringList{QStringLiteral("Off")});
    Tick(0);
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_TRUE(answerWindows.empty());

    AnswerTimeMenu()->actions()[3]->trigger();
    EXPECT_EQ(Entries(true), QStringList{QStringLiteral("3 s")});
    EXPECT_EQ(AnswerTimeSetting(), "3000");
    window.reset();

    OpenWindow();
    EXPECT_EQ(Entries(true), QStringList{QStringLiteral("3 s")});
}

// A value not on offer is taken for Off.
TEST_F(AnswerTime, AnUnknownSettingIsOff) {
    WriteSettingsWithAnswerTime("2500");
    OpenWindow();
    EXPECT_EQ(Entries(true), QStringList{QStringLiteral("Off")});
}

} // namespace
