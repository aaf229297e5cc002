// SPDX-License-Identifier: GPL-3.0-or-later
// The progress log is written off the window's thread: a write that waits for another trainer's
// lock holds neither the window nor Escape, the answer is written once the lock goes, and the
// next question does not sound before the answer is on the disk.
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
    ClickFrequency(1); // wrong: its row waits for the lock, the chosen tone does not
    EXPECT_TRUE(held) << "the click waited for the lock";
    EXPECT_EQ(Score(), QStringLiteral("0 / 1"));
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_TRUE(held);

    PaintWatch watch;
    window->installEventFilter(&watch);
    window->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.paints > 0; }, 1000));
    EXPECT_TRUE(held) << "the window painted only once the lock had gone";

    Press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << "Escape did not end the run";
    EXPECT_TRUE(held) << "Escape waited for the lock";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !held; }, 10000));
    window.reset();
    const std::vector<progress::Trial> rows = LoggedRows(ProgressLogPath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].target, Tone::OfIndex(0));
    EXPECT_EQ(rows[0].answer, Tone::OfIndex(1));
}

// The next question is asked only once the answer before it is on the disk.
TEST_F(LogWriterWindow, TheNextQuestionSoundsOnceTheAnswerBeforeItIsWritten) {
    OpenWindow();
    Tick(0);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    HoldTheLock(std::chrono::milliseconds(500));
    ClickFrequency(0);
    Click(kIdStartButton);
    EXPECT_TRUE(held);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_FALSE(held) << "the question sounded while the answer before it waited for the lock";
    EXPECT_EQ(Played(), (std::vector<int>{1, 1}));
    EXPECT_EQ(LoggedRows(ProgressLogPath()).size(), 1u);
}

} // namespace
