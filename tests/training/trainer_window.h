// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial.h"
#include "core/quiz_environment.h"
#include "tests/support/memory_sound_output.h"
#include "window/auris_dlg.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class QAction;
class QCheckBox;

// Where a check box's caption ends, in its own coordinates: from the left of its contents, past
// the indicator, as wide as the text in its font. Beyond its width the caption is cut off.
int CheckBoxCaptionRight(const QCheckBox& box);

// The rows of the progress log at path, in the order they were answered; a log that cannot be
// opened fails the test.
std::vector<progress::Trial> LoggedRows(const std::string& path);

// A data folder of the test's own, and so a progress log: XDG_DATA_HOME names a temporary folder
// from construction to destruction.
class PrivateDataFolder {
public:
    PrivateDataFolder();
    ~PrivateDataFolder();
    PrivateDataFolder(const PrivateDataFolder&) = delete;
    PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    // The progress log's file in it.
    std::string LogPath() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

// The lines of a box's text: the message first, then (for a file that cannot be used) the file
// and the cause.
inline QString LineOf(const QString& text, int line) {
    return text.section(u'\n', line, line);
}
inline std::vector<QString> FirstLines(const std::vector<QString>& texts) {
    std::vector<QString> lines;
    for (const QString& text : texts) {
        lines.push_back(LineOf(text, 0));
    }
    return lines;
}

// Failures show a text as text, not as a list of characters.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A trainer window on the offscreen platform with settings of the test's own, message boxes
// captured, a fixed draw, a controllable answer timer, a watch on the pause after a wrong guess,
// and an in-memory sound output. By default the settings name a valid (empty) wave folder, so
// start-up shows no box. Each test ends with the interface translation back at English.
class TrainerWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the user settings file; an empty text removes it.
    void WriteSettings(const QByteArray& contents);
    void WriteWaveFolderSetting(const QString& folder);

    // Constructs, creates and shows the window; a course left on is read by then.
    CAurisDlg& OpenWindow();
    // Handles events until the course has been read from the log; false if it never is.
    bool WaitForCourse();

    template <class W> W* Item(int id) const {
        W* widget = qobject_cast<W*>(window->GetDlgItem(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    // Clicks the control with the mouse, as a user does.
    void Click(int id);
    void ClickFrequency(int toneIndex);
    void Tick(int group);
    // Presses a key on whatever has the focus, as the keyboard delivers it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Answers by the piano-row keys: the tone's group, then its sub-step's digit.
    void AnswerByKeys(int toneIndex);
    // The window menu's entry of that text, or else its submenus' (a failure when there is none).
    QAction* MenuAction(const QString& text) const;
    QString Status() const;
    // Waits until the window's answers taken so far are written and their outcome handled (the
    // log is written on a thread of its own).
    void SettleRows() { window->SettleRows(); }
    QString Score() const;
    // Handles events until `count` pauses after wrong guesses have ended; false if they never do.
    bool WaitForPauseEnds(std::size_t count = 1);

    QTemporaryDir settingsDir;
    QTemporaryDir waveDir;
    QString savedCurrentDir;

    // The draw takes position drawnValue modulo the pool's size, and notes the pool's size.
    int drawnValue = 0;
    // What each play draws when the loudness varies, and how many draws there were.
    double loudnessDropDb = 0.0;
    int loudnessDraws = 0;
    std::vector<int> drawSizes;
    // The answer windows the window asked its timer for, and how long the timer really waits:
    // the queued waits first, then answerWait, else the asked window.
    std::vector<std::chrono::milliseconds> answerWindows;
    std::deque<std::chrono::milliseconds> queuedAnswerWaits;
    std::optional<std::chrono::milliseconds> answerWait;
    // The pauses after wrong guesses that have ended, and the status line as each ended.
    std::vector<std::chrono::milliseconds> waits;
    std::vector<QString> statusDuringWaits;
    std::vector<QString> boxes;

    // The window's sound output; tests may change its pace before opening the window.
    std::shared_ptr<CMemorySoundOutput> output =
        std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
    // When set, the end of a wrong guess's pause waits until the chosen frequency reached the
    // output, and the start of an answer window until the question's tone did, so that the next
    // play cannot cut it off before it is seen.
    bool waitForSound = false;
    std::size_t buffersBeforeWait = 0;

    // How long the window waits through the noise after an answer of "Test yourself": what this
    // returns when set, else no time at all.
    std::function<std::chrono::milliseconds(std::chrono::milliseconds)> noiseWait;

    // How long an answer waits for another's write lock on the log; the trainer's own when not
    // set.
    std::optional<std::chrono::milliseconds> progressPatience = std::nullopt;

    // The folder of the presets of "Test yourself"; the trainer's own when empty.
    std::filesystem::path testPresetFolder;

    // The language asked for on the command line, handed to the window before it is created.
    std::optional<int> languageChoice;

    // Run on the course's reading thread before it reads the log. Unless a test sets it,
    // OpenWindow waits until the course is read.
    std::function<void()> courseReadingBegins;

    std::unique_ptr<CAurisDlg> window;
};
