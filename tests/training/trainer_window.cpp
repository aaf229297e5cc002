// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/trainer_window.h"

#include "core/progress/trial_log.h"
#include "platform/dialog/message_box.h"
#include "res/interface_translation.h"
#include "window/catalogue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <thread>

// Runs a real trainer window under test: SetUp redirects settings and message boxes, OpenWindow
// builds the window with callbacks in place of its draws and timers, and the remaining helpers act
// on it or read it back. The callbacks note each request in the fixture's vectors, which a test
// compares afterwards. They capture the fixture itself, so TearDown destroys the window before
// anything else. Helpers that look up a control or a menu entry need OpenWindow to have run.
int CheckBoxCaptionRight(const QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect contents = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    return contents.left() + QFontMetrics(box.font()).horizontalAdvance(box.text());
}

std::vector<progress::Trial> LoggedRows(const std::string& path) {
    // The trainers write on a thread of their own: what they have taken is read once written.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* trainer = qobject_cast<CAurisDlg*>(widget)) {
            trainer->SettleRows();
        }
    }
    std::vector<progress::Trial> rows;
    // Opening without creating keeps a read from producing the very file it looks for. On failure
    // the test is marked failed, yet the caller still gets an empty vector and runs on.
    auto log = progress::TrialLog::Open(path, {.createIfMissing = false});
    EXPECT_TRUE(log) << (log ? "" : log.error().cause);
    if (log) {
        log.value()->ForEach({}, [&](const progress::Trial& trial) {
            rows.push_back(trial);
            return true;
        });
    }
    return rows;
}

// The old value is read before it is overwritten. The test program's main sets the variable, so
// there is a value to go back to.
PrivateDataFolder::PrivateDataFolder() : m_saved(qgetenv("XDG_DATA_HOME")) {
    EXPECT_TRUE(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
}

// The body runs before m_dir is destroyed, so the variable has stopped naming the folder by the
// time the folder is removed.
PrivateDataFolder::~PrivateDataFolder() {
    qputenv("XDG_DATA_HOME", m_saved);
}

std::string PrivateDataFolder::LogPath() const {
    return m_dir.filePath(QStringLiteral("Corvane/Audelo/progress.sqlite")).toStdString();
}

void TrainerWindowTest::SetUp() {
    ASSERT_TRUE(settingsDir.isValid() && waveDir.isValid());
    // setPath affects only QSettings objects made afterwards, so it comes before any window. The
    // system scope is redirected as well, because a key absent from the user's file is otherwise
    // looked up in the machine's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       settingsDir.filePath(QStringLiteral("machine")));
    savedCurrentDir = QDir::currentPath();
    SetMessageBoxHandler(
        [this](QStringView text, QStringView) { boxes.push_back(text.toString()); });
    WriteWaveFolderSetting(waveDir.path());
}

void TrainerWindowTest::TearDown() {
    // The window goes first: its callbacks and the message box handler both point into this
    // fixture. The translation, handler and current folder restored below belong to the whole
    // process and would leak into the next test.
    window.reset();
    UseInterfaceTranslation(u"en");
    SetMessageBoxHandler({});
    QDir::setCurrent(savedCurrentDir);
}

// The old file is deleted first, so no key of it survives into the new contents.
void TrainerWindowTest::WriteSettings(const QByteArray& contents) {
    const QString path = settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf"));
    QFile::remove(path);
    if (contents.isEmpty()) {
        return;
    }
    ASSERT_TRUE(QDir(settingsDir.path()).mkpath(QStringLiteral("Corvane")));
    QFile file(path);
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // the failure. The file is flushed and closed when it goes out of scope, so the settings are
    // on disk on return.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void TrainerWindowTest::WriteWaveFolderSetting(const QString& folder) {
    // The quotes keep a comma in the folder's name from turning the value into a list.
    WriteSettings("[Settings]\nPath=\"" + folder.toUtf8() + "\"\n");
}

bool TrainerWindowTest::WaitForCourse() {
    return QTest::qWaitFor([this] { return !window->CourseBeingRead(); }, 20000);
}

// The callbacks read drawnValue, answerWait, noiseWait and the like at each call, so a test may
// change those while the window is open. The patience, preset folder, language and course hook are
// taken over here and must be set beforehand.
CAurisDlg& TrainerWindowTest::OpenWindow() {
    QuizEnvironment environment{
        [this](int poolSize) {
            drawSizes.push_back(poolSize);
            // A drawnValue of 7 with a pool of 5 takes position 2.
            return drawnValue % poolSize;
        },
        [this](std::chrono::milliseconds wait) {
            waits.push_back(wait);
            statusDuringWaits.push_back(Status());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // With buffersBeforeWait at 3, this holds until a fourth buffer is written. It blocks
            // by sleeping, without handling events, and gives up silently after 20 seconds.
            while (waitForSound && output->Written().size() <= buffersBeforeWait &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        [this](std::chrono::milliseconds window) {
            answerWindows.push_back(window);
            // Each answer window starts as the question's tone is played: when asked, the tone
            // reaches the output before the window can run out and play it again.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (waitForSound &&
                   output->Written().size() < buffersBeforeWait + answerWindows.size() &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!queuedAnswerWaits.empty()) {
                const std::chrono::milliseconds wait = queuedAnswerWaits.front();
                queuedAnswerWaits.pop_front();
                return wait;
            }
            // Here window is the callback's parameter, the asked duration, and not the fixture's
            // window.
            return answerWait.value_or(window);
        },
    };
    environment.noiseWait = [this](std::chrono::milliseconds wait) {
        return noiseWait ? noiseWait(wait) : std::chrono::milliseconds(0);
    };
    environment.progressPatience = progressPatience;
    environment.testPresetFolder = testPresetFolder;
    environment.loudnessDrop = [this] {
        ++loudnessDraws;
        return loudnessDropDb;
    };
    environment.courseReadingBegins = courseReadingBegins;
    window = std::make_unique<CAurisDlg>(output, std::move(environment));
    if (languageChoice) {
        window->SetLanguageChoice(*languageChoice);
    }
    window->Create();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A test's hook may hold the reading up, and waiting here would then stall until the time-out.
    // Such a test calls WaitForCourse itself.
    if (!courseReadingBegins) {
        EXPECT_TRUE(WaitForCourse());
    }
    return *window;
}

void TrainerWindowTest::Click(int id) {
    QWidget* control = window->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << "control " << id;
    QTest::mouseClick(control, Qt::LeftButton);
}

void TrainerWindowTest::ClickFrequency(int toneIndex) {
    Click(kFrequencyButtons[toneIndex].id);
}

// A check box reacts to clicks on its box or its caption; the box is at its left edge.
void TrainerWindowTest::Tick(int group) {
    auto* check = Item<QCheckBox>(kToneGroups[group].checkBoxId);
    ASSERT_NE(check, nullptr);
    // Without a position the click would land in the middle of the widget, which in a wide check
    // box can lie beyond the caption.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
}

void TrainerWindowTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    // When no widget has the focus, the window itself gets the key.
    QTest::keyClick(focus != nullptr ? focus : window.get(), key, modifiers);
}

void TrainerWindowTest::AnswerByKeys(int toneIndex) {
    static constexpr std::array<Qt::Key, kToneGroupCount> kGroupKeys{
        Qt::Key_A, Qt::Key_W, Qt::Key_S, Qt::Key_E, Qt::Key_D, Qt::Key_F,
        Qt::Key_T, Qt::Key_G, Qt::Key_Y, Qt::Key_H, Qt::Key_U, Qt::Key_J,
    };
    Press(kGroupKeys[ToneGroupOf(toneIndex)]);
    // Sub-steps count from 1, so sub-step 2 of group 3 is pressed as E, then 2.
    Press(static_cast<Qt::Key>(Qt::Key_1 + SubStepOf(toneIndex) - 1));
}

namespace {

// A whole level is searched before any submenu is entered, so a direct entry wins over a nested
// one of the same text. The text must match exactly, mnemonic ampersand and dots included.
QAction* ActionIn(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = ActionIn(*action->menu(), text)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

QAction* TrainerWindowTest::MenuAction(const QString& text) const {
    if (QAction* found = ActionIn(*window->GetSystemMenu(), text)) {
        return found;
    }
    // This marks the failure without stopping the test, and the caller receives null.
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

QString TrainerWindowTest::Status() const {
    return Item<QLineEdit>(1008)->text();
}

QString TrainerWindowTest::Score() const {
    return Item<QLineEdit>(1016)->text();
}

bool TrainerWindowTest::WaitForPauseEnds(std::size_t count) {
    // Entries in waits add up over the whole test, so waiting for a second pause takes a count of
    // 2.
    return QTest::qWaitFor([&] { return waits.size() >= count; }, 20000);
}
