// SPDX-License-Identifier: GPL-3.0-or-later
// The guided course through the real window: the menu entry takes the pool over and gives the
// user's ticks back, a level kept in the log comes back, the rounds without feedback, a level
// passed, and the course's texts in both languages.
#include "tests/training/sound_fixture.h"

#include "core/course/course_draw.h"
#include "core/progress/trial_log.h"
#include "ui/progress_dlg.h"
#include "window/control_ids.h"
#include "window/course_start_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kLa = 9;
constexpr int kLa1 = ToneIndex(kLa, 1);
constexpr int kLa2 = ToneIndex(kLa, 2);
constexpr int kSolSharp1 = ToneIndex(kLa - 1, 1);
constexpr int kLaSharp1 = ToneIndex(kLa + 1, 1);

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kDayMs = 86400000;

class CourseWindow : public SoundTest {
protected:
    // Days in UTC, each 24 hours long, so that rows a day apart are on different days.
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        savedZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        SoundTest::SetUp();
        ASSERT_TRUE(dataHome.IsValid());
        // No question runs out of time unless a test says so.
        answerWait = std::chrono::hours(1);
    }
    void TearDown() override {
        SoundTest::TearDown();
        if (savedZone) {
            setenv("TZ", savedZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static std::string LogPath() { return ProgressLogPath(); }
    void WriteSettingsWithCourse() {
        WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nCourse=on\n");
    }

    // Course rows, first answers `daysAgo` days back, a second apart, each answered in
    // `reactionMs` and timed by a window of `windowMs`.
    void AddRows(int count, int target, int answer, int daysAgo, std::int64_t reactionMs = 700,
                 std::int64_t windowMs = 2000) {
        for (int row = 0; row < count; ++row) {
            progress::Trial trial;
            trial.timeMs = NowMs() - daysAgo * kDayMs - (count - row) * 1000;
            trial.session = 1;
            trial.set = "piano";
            trial.mode = progress::TrialMode::Course;
            trial.target = Tone::OfIndex(target);
            trial.answer = Tone::OfIndex(answer);
            trial.correct = target == answer;
            trial.reactionMs = reactionMs;
            trial.answerWindowMs = windowMs;
            written.push_back(trial);
        }
    }
    void WriteRows() {
        auto log = progress::TrialLog::Open(LogPath());
        ASSERT_TRUE(log);
        ASSERT_TRUE(log.value()->Import(written).ok());
    }
    std::vector<progress::Trial> Rows() const { return LoggedRows(LogPath()); }

    QAction* MenuEntry(const QString& text) const {
        for (QAction* action : window->GetSystemMenu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }
    // Clicks the entry in the opened window menu, as a user does.
    void ClickMenuEntry(const QString& text) {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu* systemMenu = window->GetSystemMenu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return systemMenu->isVisible(); }, 5000));
        QAction* entry = MenuEntry(text);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(systemMenu, Qt::LeftButton, {},
                          systemMenu->actionGeometry(entry).center());
        ASSERT_TRUE(WaitForCourse());
    }

    // The window asking for the start tone that turning the course on opens by itself; nullptr
    // (a failure) when none opens.
    CCourseStartDlg* AskedStart() {
        CCourseStartDlg* asked = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* dlg = qobject_cast<CCourseStartDlg*>(widget);
                        dlg != nullptr && dlg->isVisible()) {
                        asked = dlg;
                    }
                }
                return asked != nullptr;
            },
            5000);
        EXPECT_TRUE(opened) << "no choice of the start tone";
        return asked;
    }
    // Closes it with Escape, the start left as it was.
    void DismissAskedStart() {
        QPointer<CCourseStartDlg> asked = AskedStart();
        ASSERT_FALSE(asked.isNull());
        QTest::keyClick(asked, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.isNull() || !asked->isVisible(); }, 5000));
    }

    QCheckBox* Box(int group) const { return Item<QCheckBox>(kToneGroups[group].checkBoxId); }
    // The ticked groups, and whether every box and range button is enabled (1), none (0) or
    // some (-1).
    std::vector<int> TickedGroups() const {
        std::vector<int> groups;
        for (int group = 0; group < kToneGroupCount; ++group) {
            if (Box(group)->isChecked()) {
                groups.push_back(group);
            }
        }
        return groups;
    }
    int ChoiceEnabled() const {
        int enabled = 0;
        for (int group = 0; group < kToneGroupCount; ++group) {
            enabled += Box(group)->isEnabled() ? 1 : 0;
        }
        for (int id = kIdRange2Button; id < kIdRange2Button + 5; ++id) {
            enabled += Item<QPushButton>(id)->isEnabled() ? 1 : 0;
        }
        return enabled == kToneGroupCount + 5 ? 1 : enabled == 0 ? 0 : -1;
    }

    PrivateDataFolder dataHome;
    std::optional<std::string> savedZone;
    std::vector<progress::Trial> written;
};

TEST_F(CourseWindow, TurningItOnTakesThePoolAndOffGivesTheTicksBack) {
    OpenWindow();
    Tick(0);
    Tick(4);
    ClickMenuEntry(QStringLiteral("Course"));
    ASSERT_TRUE(MenuEntry(QStringLiteral("Course"))->isChecked());
    // No course answers yet: it asks where to start, La ticked.
    CCourseStartDlg* asked = AskedStart();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Tones()->currentRow(), kLa);
    EXPECT_FALSE(asked->windowTitle().isEmpty());
    DismissAskedStart();
    QFile settings(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("Course=on"));
    EXPECT_EQ(TickedGroups(), std::vector<int>{kLa});
    EXPECT_EQ(ChoiceEnabled(), 0);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 1 of 48: A. Press \"Start\"")))
        << Status().toStdString();
    Tick(0);
    EXPECT_EQ(TickedGroups(), std::vector<int>{kLa});

    drawnValue = 123456;
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{kLa1 + 1});
    EXPECT_TRUE(Status().endsWith(QStringLiteral("Round with feedback, question 1 of 24.")))
        << Status().toStdString();
    ClickFrequency(kLa1);
    EXPECT_EQ(Status(), QStringLiteral("Right! Press \"Start\" to hear a new frequency..."));

    ClickMenuEntry(QStringLiteral("Course"));
    EXPECT_FALSE(MenuEntry(QStringLiteral("Course"))->isChecked());
    EXPECT_EQ(TickedGroups(), (std::vector<int>{0, 4}));
    EXPECT_EQ(ChoiceEnabled(), 1);
    drawnValue = 0;
    Click(kIdStartButton);
    ClickFrequency(0);

    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mode, progress::TrialMode::Course);
    EXPECT_EQ(ToneStem(rows[0].target), "la1");
    EXPECT_TRUE(rows[0].correct);
    EXPECT_EQ(rows[1].mode, progress::TrialMode::Quiz);
    EXPECT_EQ(ToneStem(rows[1].target), "do1");
}

// Level 3 from the log: 24 right on La over two days; 23 each on La and G#/Ab and one more each
// the next day; then 24 on A#/Bb in one day (not enough to pass), so 96 answers: four whole
// rounds, and the next gives feedback.
TEST_F(CourseWindow, ALevelFromTheLogComesBackAndStartDrawsFromItsPoolOnly) {
    AddRows(12, kLa1, kLa1, 4);
    AddRows(12, kLa1, kLa1, 3);
    AddRows(23, kLa1, kLa1, 2);
    AddRows(23, kSolSharp1, kSolSharp1, 2);
    AddRows(1, kLa1, kLa1, 1);
    AddRows(1, kSolSharp1, kSolSharp1, 1);
    AddRows(24, kLaSharp1, kLaSharp1, 1);
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    EXPECT_TRUE(MenuEntry(QStringLiteral("Course"))->isChecked());
    EXPECT_EQ(TickedGroups(), (std::vector<int>{kLa - 1, kLa, kLa + 1}));
    EXPECT_EQ(ChoiceEnabled(), 0);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 3 of 48: A, G#/Ab, A#/Bb.")))
        << Status().toStdString();

    // Every tone has answers and no mistakes: the draw is even, in the pool's rising order.
    for (const int drawn : {0, course::kDrawResolution / 2, course::kDrawResolution - 1}) {
        drawnValue = drawn;
        // Counted before the click: the tone may reach the output before Click returns.
        const std::size_t playedBefore = Played().size();
        Click(kIdStartButton);
        ASSERT_TRUE(WaitForBuffers(playedBefore + 1));
        ClickFrequency(Played().back() - 1);
    }
    EXPECT_EQ(Played(), (std::vector<int>{kSolSharp1 + 1, kLa1 + 1, kLaSharp1 + 1}));
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), written.size() + 3);
    for (std::size_t row = written.size(); row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].mode, progress::TrialMode::Course);
        EXPECT_TRUE(rows[row].correct);
    }
    EXPECT_EQ(Score(), QStringLiteral("3 / 3"));
}

// Twelve levels passed, each over two days (23 answers on each tone, then one more each the
// next day): level 13 adds sub-step 4 of La to the twelve groups, and Start can draw it.
TEST_F(CourseWindow, FromLevelThirteenTheSubStepsThatJoinedAreNamed) {
    const std::array<int, kToneGroupCount> order{9, 8, 10, 7, 11, 6, 5, 4, 3, 2, 1, 0};
    for (int level = 1; level <= kToneGroupCount; ++level) {
        for (const int daysAgo : {40 - 2 * level, 39 - 2 * level}) {
            for (int position = 0; position < level; ++position) {
                const int tone = ToneIndex(order[position], 1);
                AddRows(daysAgo == 40 - 2 * level ? 23 : 1, tone, tone, daysAgo);
            }
        }
    }
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    EXPECT_EQ(Status(), QStringLiteral("Course level 13 of 48: all twelve tones; sub-step 4 of A. "
                                       "Press \"Start\"."));
    EXPECT_EQ(TickedGroups().size(), std::size_t(kToneGroupCount));
    // The pool rises: sub-step 1 of Do to La, then La 4, eleventh of thirteen, evenly weighted.
    drawnValue = static_cast<int>(course::kDrawResolution * 10.5 / 13);
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ToneIndex(kLa, 4) + 1});
}

// 46 wrong answers on La (no level passed): the fifth round, the last two questions of it,
// without feedback. Nothing sounds after a miss and no score shows until the round's end; the
// next question follows by itself.
TEST_F(CourseWindow, ARoundWithoutFeedbackTellsNothingTillItsEnd) {
    AddRows(46, kLa1, kLa2, 1);
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_TRUE(Status().endsWith(QStringLiteral("Round without feedback, question 23 of 24.")))
        << Status().toStdString();
    ClickFrequency(kLa2);
    SettleRows();
    EXPECT_EQ(Status(), QStringLiteral("Answer noted; the next question follows."));
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    ClickFrequency(kLa1); // while the next question is on its way: not an answer
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{kLa1 + 1, kLa1 + 1}));
    EXPECT_TRUE(Status().endsWith(QStringLiteral("Round without feedback, question 24 of 24.")))
        << Status().toStdString();
    ClickFrequency(kLa1);
    SettleRows();
    EXPECT_EQ(Status(), QStringLiteral("Round without feedback over: 1 of 24 right. Press "
                                       "\"Start\" for a round with feedback."));
    EXPECT_EQ(Score(), QStringLiteral("1 / 2"));
    QTest::qWait(1200);
    EXPECT_EQ(Played().size(), 2u) << "no question follows the round's end by itself";

    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[46].answer, ToneOfStem("la2"));
    EXPECT_EQ(rows[47].answer, ToneOfStem("la1"));
    EXPECT_EQ(rows[47].mode, progress::TrialMode::Course);
    Click(kIdStartButton);
    EXPECT_TRUE(Status().endsWith(QStringLiteral("Round with feedback, question 1 of 24.")))
        << Status().toStdString();
}

// In a round without feedback a question not answered within the course's window (2 s, the
// user's Answer time being Off) is a late miss kept as such, and the next question follows.
TEST_F(CourseWindow, ALateMissWithoutFeedbackIsKeptAndTheNextQuestionFollows) {
    AddRows(24, kLa1, kLa2, 1);
    WriteRows();
    WriteSettingsWithCourse();
    queuedAnswerWaits = {std::chrono::milliseconds(0)};
    OpenWindow();
    Click(kIdStartButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Status() == QStringLiteral("Answer noted; the next question follows."); }));
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{kLa1 + 1, kLa1 + 1}));
    EXPECT_TRUE(Status().endsWith(QStringLiteral("Round without feedback, question 2 of 24.")))
        << Status().toStdString();
    EXPECT_EQ(answerWindows,
              (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(2000))));
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].mode, progress::TrialMode::Course);
    EXPECT_FALSE(rows[24].answer);
    EXPECT_TRUE(rows[24].late);
    EXPECT_EQ(rows[24].attempt, 1);
    EXPECT_EQ(rows[24].reactionMs, 2000);
}

// 23 right answers yesterday: the 24th today passes level 1. The window says so, ticks the
// new level's groups and plays its new tone once; the Progress window shows the level.
TEST_F(CourseWindow, PassingALevelIsShownAndItsNewToneHeard) {
    AddRows(23, kLa1, kLa1, 1);
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(kLa1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Status().startsWith(QStringLiteral("Level 1")); }));
    EXPECT_EQ(Status(),
              QStringLiteral("Level 1 passed! Level 2 adds G#/Ab: listen. Then press \"Start\"."));
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{kLa1 + 1, kSolSharp1 + 1}));
    EXPECT_EQ(TickedGroups(), (std::vector<int>{kLa - 1, kLa}));

    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("course"))) {
            shown = label->text();
        }
        dialog->reject();
    });
    MenuEntry(QStringLiteral("&Progress..."))->trigger();
    EXPECT_EQ(shown, QStringLiteral("Course level 2 of 48: A, G#/Ab. To pass, each tone needs 22 "
                                    "right of its last 24 questions, on at least 2 days, each "
                                    "answered within 2 s. Now: G#/Ab: no questions yet; A: no "
                                    "questions yet."));
}

// Where the level stands, tone by tone, with what is missing and the window it judges by: in
// the status line's tip, in both languages; "Off" in the Answer time menu names the course's
// window while the course is on.
TEST_F(CourseWindow, TheStandingSaysWhatIsMissingToPass) {
    AddRows(20, kLa1, kLa1, 1);
    AddRows(1, kLa1, kLa2, 1);
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    const QString rule = QStringLiteral("To pass, each tone needs 22 right of its last 24 "
                                        "questions, on at least 2 days, each answered within 2 s.");
    EXPECT_EQ(window->GetDlgItem(kIdStatusLine)->toolTip(),
              rule + QStringLiteral(" Now: A: 20 of 21 right on 1 day, still 3 more questions, "
                                    "another day."));
    QMenu* answerTime = MenuEntry(QStringLiteral("Answer time"))->menu();
    EXPECT_EQ(answerTime->actions().front()->text(), QStringLiteral("Off (the course: 2 s)"));

    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(kLa1);
    SettleRows();
    ASSERT_TRUE(window->RouteCommand(kIdLanguageButton, ControlEvent::Clicked));
    EXPECT_TRUE(window->GetDlgItem(kIdStatusLine)
                    ->toolTip()
                    .endsWith(QStringLiteral("Lá: 21 de 22 certas em 2 dias, faltam ainda mais 2 "
                                             "perguntas.")))
        << window->GetDlgItem(kIdStatusLine)->toolTip().toStdString();
    EXPECT_EQ(MenuEntry(QStringLiteral("Tempo de resposta"))->menu()->actions().front()->text(),
              QStringLiteral("Desligado (o curso: 2 s)"));

    ClickMenuEntry(QStringLiteral("Curso"));
    EXPECT_TRUE(window->GetDlgItem(kIdStatusLine)->toolTip().isEmpty());
    EXPECT_EQ(MenuEntry(QStringLiteral("Tempo de resposta"))->menu()->actions().front()->text(),
              QStringLiteral("Desligado"));
}

// Before the course's first answer the start can move; that answer fixes it, in the log.
TEST_F(CourseWindow, TheStartToneIsChosenBeforeTheFirstAnswer) {
    OpenWindow();
    ClickMenuEntry(QStringLiteral("Course"));
    CCourseStartDlg* starts = AskedStart();
    ASSERT_NE(starts, nullptr);
    QListWidget* tones = starts->Tones();
    ASSERT_EQ(tones->item(0)->text(), QStringLiteral("C"));
    QTest::mouseClick(tones->viewport(), Qt::LeftButton, {},
                      tones->visualItemRect(tones->item(0)).center());
    QTest::keyClick(tones, Qt::Key_Return);
    QAction* c = MenuEntry(QStringLiteral("Course starts from"))->menu()->actions().front();
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(TickedGroups(), std::vector<int>{0});
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 1 of 48: C.")))
        << Status().toStdString();
    QFile settings(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("CourseStart=do"));

    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{1});
    ClickFrequency(0);
    SettleRows();
    EXPECT_FALSE(MenuEntry(QStringLiteral("Course starts from"))->menu()->isEnabled());
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(ToneStem(Rows()[0].target), "do1");
}

// The course counts every question it asks: Start does not skip one before its first answer,
// and hearing it again (R) neither restarts its answer window nor its reaction time.
TEST_F(CourseWindow, AQuestionIsNotSkippedAndHearingItAgainDoesNotStopTheClock) {
    WriteSettingsWithCourse();
    OpenWindow();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    Click(kIdStartButton);
    EXPECT_EQ(Status(), QStringLiteral("Answer this question first: the course counts every one."));
    Press(Qt::Key_R);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{kLa1 + 1, kLa1 + 1}));
    EXPECT_EQ(answerWindows.size(), 1u) << "the replay started the answer window afresh";
    QTest::qWait(300);
    ClickFrequency(kLa1);
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].reactionMs, 300) << "the reaction time counted from the replay";
}

// With "Keep progress" off nothing reaches the log, so the course does not move on in memory
// only to fall back at its next reading: the 24th right answer passes nothing, and it says why.
TEST_F(CourseWindow, WithProgressNotKeptTheCourseStaysWhereTheLogIs) {
    AddRows(23, kLa1, kLa1, 1);
    WriteRows();
    WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() +
                  "\"\nCourse=on\nProgress=off\n");
    OpenWindow();
    EXPECT_TRUE(Status().endsWith(
        QStringLiteral("\"Keep progress\" is off, so the course does not count the answers.")))
        << Status().toStdString();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(kLa1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Level 1"))) << Status().toStdString();
    EXPECT_EQ(TickedGroups(), std::vector<int>{kLa});
    EXPECT_EQ(Rows().size(), 23u);
}

// "Test yourself" started while a round without feedback waits for its next question: the
// course asks nothing during the test and keeps no row of it.
TEST_F(CourseWindow, ACourseQuestionNeverInterruptsTestYourself) {
    AddRows(24, kLa1, kLa2, 1);
    WriteRows();
    WriteSettingsWithCourse();
    OpenWindow();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(kLa2);
    SettleRows();
    ASSERT_EQ(Status(), QStringLiteral("Answer noted; the next question follows."));
    MenuAction(QStringLiteral("Short test, 36 tones"))->trigger();
    ASSERT_TRUE(WaitForBuffers(2));
    QTest::qWait(1500);
    EXPECT_EQ(Played().size(), 2u) << "a course question sounded during the test";
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Test yourself: question 1 of 36")))
        << Status().toStdString();
    EXPECT_EQ(Rows().size(), 25u);
}

// A window in front (here a dialog of the window's own) when the answer window runs out holds
// the answer back: the question is set aside, not kept as a miss, and the next may be asked.
TEST_F(CourseWindow, AWindowInFrontSetsTheQuestionAsideInsteadOfMissingIt) {
    WriteSettingsWithCourse();
    queuedAnswerWaits = {std::chrono::milliseconds(0)};
    OpenWindow();
    QDialog inFront(window.get());
    QTimer::singleShot(0, [&] {
        window->RouteCommand(kIdStartButton, ControlEvent::Clicked);
        QTest::qWait(200);
        inFront.reject();
    });
    inFront.exec();
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Rows().size(), 0u);
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_TRUE(Status().endsWith(QStringLiteral("question 1 of 24."))) << Status().toStdString();
}

// The course is read from the log beside the window: while a long log is replayed (held here
// before it is read) the window answers at once and asks no question, and the level comes
// when the reading ends.
TEST_F(CourseWindow, TheWindowAnswersWhileTheCourseIsReadAndTheLevelFollows) {
    AddRows(12, kLa1, kLa1, 3);
    AddRows(12, kLa1, kLa1, 2);
    WriteRows();
    WriteSettingsWithCourse();
    std::atomic<bool> released = false;
    courseReadingBegins = [&released] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!released && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    OpenWindow();
    EXPECT_TRUE(window->CourseBeingRead());
    EXPECT_EQ(Status(), QStringLiteral("Reading the course from the progress log..."));
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, 5000)) << "the window's events wait";
    Click(kIdStartButton);
    EXPECT_EQ(Status(), QStringLiteral("Reading the course from the progress log..."));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Played().empty()) << "a question before the course was read";
    EXPECT_TRUE(window->CourseBeingRead());

    released = true;
    ASSERT_TRUE(WaitForCourse());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 2 of 48: A, G#/Ab.")))
        << Status().toStdString();
    EXPECT_EQ(TickedGroups(), (std::vector<int>{kLa - 1, kLa}));
}

// Each answer is judged by the window it was timed by: a level passed with answers of 3 s under
// a window of 5 s stays passed when the answer time is now 1.5 s.
TEST_F(CourseWindow, AShorterAnswerTimeDoesNotJudgeEarlierAnswersAgain) {
    AddRows(12, kLa1, kLa1, 3, 3000, 5000);
    AddRows(12, kLa1, kLa1, 2, 3000, 5000);
    WriteRows();
    WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() +
                  "\"\nCourse=on\nAnswerTime=1500\n");
    OpenWindow();
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 2 of 48: A, G#/Ab.")))
        << Status().toStdString();
    Click(kIdStartButton);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(Played().back() - 1);
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].answerWindowMs, 1500) << "the new answer keeps the window it was timed by";
}

TEST_F(CourseWindow, SpeaksBothLanguages) {
    languageChoice = LangPortuguese;
    OpenWindow();
    ClickMenuEntry(QStringLiteral("Curso"));
    DismissAskedStart();
    EXPECT_TRUE(
        Status().startsWith(QStringLiteral("Nível 1 de 48 do curso: Lá. Prima \"Começar\"")))
        << Status().toStdString();
    // The Language button is hidden: the switch goes through the routing table.
    ASSERT_TRUE(window->RouteCommand(kIdLanguageButton, ControlEvent::Clicked));
    EXPECT_NE(MenuEntry(QStringLiteral("Course")), nullptr);
    QAction* starts = MenuEntry(QStringLiteral("Course starts from"));
    ASSERT_NE(starts, nullptr);
    EXPECT_EQ(starts->menu()->actions()[kLa]->text(), QStringLiteral("A"));
    Click(kIdStartButton);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Course level 1 of 48: A. Round with")))
        << Status().toStdString();
}

} // namespace
