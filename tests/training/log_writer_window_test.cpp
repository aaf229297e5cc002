// SPDX-License-Identifier: GPL-3.0-or-later
// The progress log is written off the window's thread: a write that waits for another trainer's
// lock holds neither the window nor Escape, the answer is written once the lock goes, and no
// sound after an answer starts before the answer is on the disk.
#include "tests/training/sound_fixture.h"

#include "core/progress/trial_log.h"
#include "window/control_ids.h"
#include "window/progress_location.h"

#include <QCheckBox>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {


// Counts the paint events a widget gets.
class PaintWatch : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

class LogWriterWindow : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(dataHome.IsValid());
        ASSERT_TRUE(progress::TrialLog::Open(ProgressLogPath()));
    }
    void TearDown() override {
        SoundTest::TearDown();
        if (other != nullptr) {
            sqlite3_close(other);
        }
    }

    // Another trainer takes the log's write lock and lets it go `time` later, on a timer of the
    // window's thread, which runs only if that thread is free.
    void HoldTheLock(std::chrono::milliseconds time) {
        ASSERT_EQ(sqlite3_open(ProgressLogPath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        held = true;
        QTimer::singleShot(time, [this] {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            held = false;
        });
    }

    PrivateDataFolder dataHome;
    sqlite3* other = nullptr;
    bool held = false;
};

TEST_F(LogWriterWindow, AWriteWaitingOnALockHoldsNeitherTheWindowNorEscape) {
    OpenWindow();
    Tick(0);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    HoldTheLock(std::chrono::seconds(2));
    ClickFrequency(1); // wrong: its row waits for the lock, and so does the chosen tone
    EXPECT_TRUE(held) << "the click waited for the lock";
    EXPECT_EQ(Score(), QStringLiteral("0 / 1"));

    PaintWatch watch;
    window->installEventFilter(&watch);
    window->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.paints > 0; }, 1000));
    QTest::qWait(300);
    EXPECT_TRUE(held);
    EXPECT_EQ(Played().size(), 1u) << "the chosen tone sounded before its answer was written";

    Press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Escape did not end the run";
    EXPECT_TRUE(held) << "Escape waited for the lock";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !held; }, 10000));
    window.reset();
    const std::vector<progress::Trial> rows = LoggedRows(ProgressLogPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ToneStem(rows[0].target), "do1");
    EXPECT_EQ(rows[0].answer, ToneOfStem("do2"));
}

// Once the lock goes the row is written and the tone it held back sounds (the pause after the
// wrong guess ends only once it has, so that the question's tone cannot take its place).
TEST_F(LogWriterWindow, TheToneAfterAnAnswerSoundsOnceTheAnswerIsWritten) {
    waitForSound = true;
    OpenWindow();
    Tick(0);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    HoldTheLock(std::chrono::milliseconds(500));
    ClickFrequency(1);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_FALSE(held) << "the chosen tone sounded while its answer waited for the lock";
    EXPECT_EQ(Played(), (std::vector<int>{1, 2}));
    EXPECT_EQ(LoggedRows(ProgressLogPath()).size(), 1u);
}

} // namespace
