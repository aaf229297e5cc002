// SPDX-License-Identifier: GPL-3.0-or-later
// The progress log through the real window: answers clicked land as rows; keeping, forgetting
// and the Progress window from the window menu; a log that cannot be used gives one box and the
// quiz goes on.
#include "tests/training/trainer_window.h"

#include "core/progress/trial_log.h"
#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "ui/progress_dlg.h"
#include "window/control_ids.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>
#include <sys/mount.h>

#include <fstream>
#include <set>
#include <string>

namespace {

class ProgressLog : public TrainerWindowTest {
protected:
    void SetUp() override {
        TrainerWindowTest::SetUp();
        ASSERT_TRUE(dataDir.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        UseDataFolder(dataDir.path().toStdString());
    }
    void TearDown() override {
        TrainerWindowTest::TearDown();
        SetConfirmHandler({});
        qputenv("XDG_DATA_HOME", savedDataHome);
        if (!mounted.empty()) {
            umount2(mounted.c_str(), MNT_DETACH);
        }
    }

    void UseDataFolder(const std::string& folder) {
        dataHome = folder;
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder));
    }
    std::string LogFolder() const { return dataHome + "/Corvane/Audelo"; }
    std::string LogPath() const { return LogFolder() + "/progress.sqlite"; }

    // Mounts a tmpfs with the given options inside the test's data folder and logs there; false
    // (the test skips) where this process may not mount.
    bool MountTmpfs(const std::string& options) {
        const std::string at = dataDir.filePath(QStringLiteral("mnt")).toStdString();
        QDir().mkpath(QString::fromStdString(at));
        if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return false;
        }
        mounted = at;
        UseDataFolder(at);
        return true;
    }

    // Starts a question on do1 (group Do, first entry of the pool).
    void StartOnDo1() {
        if (!Item<QCheckBox>(kToneGroups[0].checkBoxId)->isChecked()) {
            Tick(0);
        }
        drawnValue = 0;
        Click(kIdStartButton);
    }

    std::vector<progress::Trial> Rows() const { return LoggedRows(LogPath()); }

    // The boxes about the log (the test's wave folder is empty, so plays give boxes of their
    // own).
    std::vector<QString> LogBoxes() const {
        std::vector<QString> found;
        for (const QString& box : boxes) {
            if (box.contains(QStringLiteral("progress log"))) {
                found.push_back(box);
            }
        }
        return found;
    }

    QTemporaryDir dataDir;
    QByteArray savedDataHome;
    std::string dataHome;
    std::string mounted;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ProgressLog, ClickedAnswersLandAsRowsButTestModeDoesNot) {
    OpenWindow();
    StartOnDo1();
    ClickFrequency(1); // do2: wrong
    ASSERT_TRUE(WaitForPauseEnds());
    ClickFrequency(0); // right at the second answer
    Click(kIdTestButton);
    ClickFrequency(5); // tested, not an answer
    StartOnDo1();
    ClickFrequency(0);
    EXPECT_EQ(Score(), QStringLiteral("1 / 2 (1 / 1)"));
    EXPECT_TRUE(LogBoxes().empty());

    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        const char* answer;
        int attempt;
        bool correct;
    };
    const Expected expected[] = {{"do2", 1, false}, {"do1", 2, true}, {"do1", 1, true}};
    const std::string set = QDir(waveDir.path()).dirName().toStdString();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ToneStem(rows[row].target), "do1");
        EXPECT_EQ(rows[row].answer, ToneOfStem(expected[row].answer));
        EXPECT_EQ(rows[row].attempt, expected[row].attempt);
        EXPECT_EQ(rows[row].correct, expected[row].correct);
        EXPECT_EQ(rows[row].mode, progress::TrialMode::Quiz);
        EXPECT_EQ(rows[row].set, set);
        EXPECT_EQ(rows[row].session, rows[0].session);
        EXPECT_GE(rows[row].reactionMs, 0);
        EXPECT_FALSE(rows[row].late);
    }
    // The answer after a wrong guess counts from the question's replay, not from Start.
    EXPECT_LE(rows[1].timeMs - rows[1].reactionMs, rows[1].timeMs);
    EXPECT_GE(rows[1].timeMs - rows[1].reactionMs, rows[0].timeMs + 1000);

    // The next run is another session.
    window.reset();
    OpenWindow();
    StartOnDo1();
    ClickFrequency(0);
    const std::vector<progress::Trial> after = Rows();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_GT(after[3].session, after[0].session);
}

// Two trainers at once, each with its own connection to the one file, both keep every answer.
TEST_F(ProgressLog, TwoTrainersAtOnceBothLog) {
    OpenWindow();
    auto other = std::make_unique<CAurisDlg>(
        std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant),
        QuizEnvironment{[](int) { return 0; }, [](std::chrono::milliseconds) {},
                        [](std::chrono::milliseconds window) { return window; }});
    other->Create();
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    const auto clickOther = [&](int id) {
        QTest::mouseClick(other->GetDlgItem(id), Qt::LeftButton);
    };
    auto* otherDo = qobject_cast<QCheckBox*>(other->GetDlgItem(kToneGroups[0].checkBoxId));
    QTest::mouseClick(otherDo, Qt::LeftButton, {}, QPoint(4, otherDo->height() / 2));
    for (int round = 0; round < 3; ++round) {
        StartOnDo1();
        clickOther(kIdStartButton);
        ClickFrequency(0);
        clickOther(kFrequencyButtons[0].id);
    }
    other.reset();
    EXPECT_TRUE(LogBoxes().empty());
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    std::set<std::int64_t> sessions;
    for (const progress::Trial& row : rows) {
        sessions.insert(row.session);
    }
    EXPECT_EQ(sessions.size(), 2u);
}

TEST_F(ProgressLog, KeepProgressOffIsSavedAndStopsLogging) {
    OpenWindow();
    QAction* keep = MenuAction(QStringLiteral("&Keep progress"));
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isChecked());
    StartOnDo1();
    ClickFrequency(0);
    keep->trigger();
    EXPECT_FALSE(keep->isChecked());
    StartOnDo1();
    ClickFrequency(0);
    EXPECT_EQ(Rows().size(), 1u);

    CSettingsStore settings;
    ASSERT_TRUE(settings.OpenKey());
    EXPECT_EQ(settings.QueryValue("Progress", 16), std::optional<std::string>("off"));

    window.reset();
    OpenWindow();
    EXPECT_FALSE(MenuAction(QStringLiteral("&Keep progress"))->isChecked());
    StartOnDo1();
    ClickFrequency(0);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(ProgressLog, ForgetAsksThenDeletesEveryRow) {
    OpenWindow();
    StartOnDo1();
    ClickFrequency(0);
    std::vector<QString> questions;
    bool confirm = false;
    SetConfirmHandler([&](QStringView text) {
        questions.push_back(text.toString());
        return confirm;
    });
    QAction* forget = MenuAction(QStringLiteral("&Forget progress..."));
    ASSERT_NE(forget, nullptr);
    forget->trigger();
    EXPECT_EQ(Rows().size(), 1u);
    confirm = true;
    forget->trigger();
    EXPECT_TRUE(Rows().empty());
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[0].contains(QString::fromStdString(LogPath())));
    // Answers after forgetting are kept again.
    StartOnDo1();
    ClickFrequency(0);
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(LogBoxes().empty());
}

TEST_F(ProgressLog, ProgressWindowOpensInTheCurrentLanguage) {
    languageChoice = LangPortuguese;
    OpenWindow();
    StartOnDo1();
    ClickFrequency(0);
    QAction* show = MenuAction(QStringLiteral("&Progresso..."));
    ASSERT_NE(show, nullptr);
    QString title;
    QString lateColumn;
    int answers = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        lateColumn = dialog->findChild<QTableWidget*>()->horizontalHeaderItem(5)->text();
        answers = static_cast<int>(dialog->ShownStatistics().groups[0].answers);
        dialog->reject();
    });
    show->trigger();
    EXPECT_EQ(title, QStringLiteral("Progresso"));
    EXPECT_EQ(lateColumn, QStringLiteral("Tarde demais"));
    EXPECT_EQ(answers, 1);
}

// Each way the log can fail: one box naming the file and the cause, the quiz counting on, the
// file left as it was.
class ProgressLogFailure : public ProgressLog {
protected:
    void AnswerTwiceAndExpectOneBox(const std::string& cause) {
        StartOnDo1();
        ClickFrequency(0);
        StartOnDo1();
        ClickFrequency(0);
        EXPECT_EQ(Score(), QStringLiteral("2 / 2"));
        ExpectOneBox(cause);
    }
    void ExpectOneBox(const std::string& cause) {
        SettleRows();
        const std::vector<QString> logBoxes = LogBoxes();
        ASSERT_EQ(logBoxes.size(), 1u);
        EXPECT_TRUE(logBoxes[0].contains(QString::fromStdString(LogPath())))
            << logBoxes[0].toStdString();
        EXPECT_TRUE(logBoxes[0].contains(QString::fromStdString(cause)))
            << logBoxes[0].toStdString();
    }
};

TEST_F(ProgressLogFailure, CorruptFile) {
    QDir().mkpath(QString::fromStdString(LogFolder()));
    const std::string garbage(8192, 'x');
    std::ofstream(LogPath(), std::ios::binary) << garbage;
    OpenWindow();
    AnswerTwiceAndExpectOneBox("not a database");
    // Asking for the Progress window tells again why, instead of opening on nothing.
    QAction* show = MenuAction(QStringLiteral("&Progress..."));
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_EQ(LogBoxes().size(), 2u);
    EXPECT_EQ(FileBytes(LogPath()), garbage);
}

// An answer waits a minute for another's lock (an import's piece); one held longer gives the
// log up. The test waits a fifth of a second instead.
TEST_F(ProgressLogFailure, LockHeldPastTheBusyTimeout) {
    progressPatience = std::chrono::milliseconds(200);
    ASSERT_TRUE(progress::TrialLog::Open(LogPath()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(LogPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    OpenWindow();
    AnswerTwiceAndExpectOneBox("locked");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ProgressLogFailure, ReadOnlyFolder) {
    if (!MountTmpfs("size=1m")) {
        GTEST_SKIP() << "this process may not mount a tmpfs";
    }
    QDir().mkpath(QString::fromStdString(LogFolder()));
    ASSERT_EQ(mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    OpenWindow();
    AnswerTwiceAndExpectOneBox("");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(LogPath())));
}

TEST_F(ProgressLogFailure, FullDisk) {
    if (!MountTmpfs("size=256k")) {
        GTEST_SKIP() << "this process may not mount a tmpfs";
    }
    OpenWindow();
    StartOnDo1();
    ClickFrequency(0);
    SettleRows();
    ASSERT_TRUE(LogBoxes().empty());
    {
        // Fill what is left of the disk.
        std::ofstream filler(dataHome + "/filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), block.size())) {
        }
    }
    for (int answer = 0; answer < 3; ++answer) {
        StartOnDo1();
        ClickFrequency(0);
    }
    EXPECT_EQ(Score(), QStringLiteral("4 / 4"));
    ExpectOneBox("full");
    std::remove((dataHome + "/filler").c_str());
    EXPECT_GE(Rows().size(), 1u);
}

} // namespace
