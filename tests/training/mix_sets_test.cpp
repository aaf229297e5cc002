// SPDX-License-Identifier: GPL-3.0-or-later
// Mixed recording sets through the real window: the Sound menu's "Mix sets..." and its dialog,
// the mix kept in the settings, each question played from one set of the mix, and its answers
// logged with that set's name.
#include "tests/training/sound_sets_fixture.h"
#include "window/control_ids.h"
#include "window/mix_sets_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

namespace {

// Besides "piano" (the set being played, its files' bytes 1 to 85) and "strings" (101 to 185),
// an "organ" set (201 up) and a progress log of the test's own. The questions below are all
// on tones of the Do group, whose bytes tell the three sets apart.
class MixSets : public SoundSetsTest {
protected:
    void SetUp() override {
        SoundSetsTest::SetUp();
        WriteSet("organ", 200);
        settingsBefore = SettingsFileBytes();
    }

    void WriteSettingsWithMix(const QByteArray& mix) {
        WriteSettings("[Settings]\nPath=\"" + SetPath("piano").toUtf8() + "\"\nMixSets=" + mix +
                      "\n");
    }

    // Clicks the Sound menu's entry with the given text, as a user does.
    void ClickSoundEntry(const QString& text) {
        QMenu* soundMenu = OpenSoundMenu();
        ASSERT_NE(soundMenu, nullptr);
        for (QAction* entry : soundMenu->actions()) {
            if (entry->text() == text) {
                QTest::mouseClick(soundMenu, Qt::LeftButton, {},
                                  soundMenu->actionGeometry(entry).center());
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    // The names of the Sound menu's entries that are checked.
    QStringList CheckedSoundEntries() {
        QMenu* soundMenu = OpenSoundMenu();
        QStringList checked;
        if (soundMenu == nullptr) {
            return checked;
        }
        for (const QAction* entry : soundMenu->actions()) {
            if (entry->isChecked()) {
                checked << entry->text();
            }
        }
        soundMenu->close();
        window->GetSystemMenu()->close();
        return checked;
    }

    // Opens "Mix sets..." (by the entry's name in the window's language), notes the dialog's
    // title, the sets it lists and those ticked, clicks the boxes of `toggle`, runs `beforeOk`
    // and then clicks OK.
    void MixFromDialog(const QStringList& toggle,
                       const QString& entry = QStringLiteral("Mix sets..."),
                       const std::function<void()>& beforeOk = {}) {
        listed.clear();
        ticked.clear();
        bool done = false;
        // Opening the menu handles events too: the dialog is looked for until it shows.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CMixSetsDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            poll.stop();
            title = dialog->windowTitle();
            for (QCheckBox* box : dialog->Boxes()) {
                listed << box->text();
                if (box->isChecked()) {
                    ticked << box->text();
                }
                if (toggle.contains(box->text())) {
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                }
            }
            if (beforeOk) {
                beforeOk();
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            done = true;
        });
        poll.start(10);
        ClickSoundEntry(entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << "no dialog of sets to mix";
    }

    // Starts a question in the Do group on position `position` of its pool (do1 to do6), the set
    // drawn at the same position of the mix.
    void StartAt(int position) {
        if (!Item<QCheckBox>(kToneGroups[0].checkBoxId)->isChecked()) {
            Tick(0);
        }
        drawnValue = position;
        Click(kIdStartButton);
    }

    // The play's byte, as the tone of the given set: do1 is 1, do2 is 2, ...
    static int Piano(int tone) { return tone + 1; }
    static int Strings(int tone) { return tone + 101; }
    static int Organ(int tone) { return tone + 201; }

    std::vector<progress::Trial> Rows() const { return LoggedRows(data.LogPath()); }

    PrivateDataFolder data;
    QString title;
    QStringList listed;
    QStringList ticked;
};

// Two sets ticked in the dialog make the mix: the menu checks "Mix sets..." instead of a set,
// each question plays from the set drawn for it while Test mode keeps the set being played,
// and all of it survives a restart. Choosing one set from the menu ends the mix.
TEST_F(MixSets, TwoSetsTickedMixUntilOneSetIsChosenAndTheMixOutlivesARestart) {
    OpenWindow();
    MixFromDialog({"strings", "organ"});
    EXPECT_EQ(listed, (QStringList{"organ", "piano", "strings"}));
    EXPECT_TRUE(ticked.isEmpty());
    EXPECT_TRUE(boxes.empty());
    QSettings written(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")),
                      QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Settings/MixSets")).toByteArray(), "organ/strings");
    EXPECT_EQ(CheckedSoundEntries(), QStringList{"Mix sets..."});

    StartAt(0);
    ASSERT_TRUE(WaitForBuffers(1));
    StartAt(1);
    ASSERT_TRUE(WaitForBuffers(2));
    Click(kIdTestButton);
    ClickFrequency(3);
    ASSERT_TRUE(WaitForBuffers(3));
    EXPECT_EQ(Played(), (std::vector<int>{Organ(0), Strings(1), Piano(3)}));

    window.reset();
    output->ClearRecord();
    OpenWindow();
    EXPECT_EQ(CheckedSoundEntries(), QStringList{"Mix sets..."});
    StartAt(0);
    ASSERT_TRUE(WaitForBuffers(1));
    window->ApplyLanguage(LangPortuguese);
    MixFromDialog({}, QStringLiteral("Misturar conjuntos..."));
    EXPECT_EQ(title, QStringLiteral("Audelo - Misturar conjuntos"));
    // The shipped sets' names in the window's language.
    EXPECT_EQ(ticked, (QStringList{QString::fromUtf8("órgão"), "cordas"}));
    window->ApplyLanguage(LangEnglish);

    ClickSoundEntry(QStringLiteral("strings"));
    EXPECT_EQ(CheckedSoundEntries(), QStringList{"strings"});
    StartAt(0);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{Organ(0), Strings(0)}));
    QSettings after(settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf")),
                    QSettings::IniFormat);
    EXPECT_EQ(after.value(QStringLiteral("Settings/MixSets")).toByteArray(), "");

    window.reset();
    OpenWindow();
    EXPECT_EQ(CheckedSoundEntries(), QStringList{"strings"});
}

// One set ticked is taken as that set alone; none ticked ends the mix and keeps the set.
TEST_F(MixSets, FewerThanTwoSetsTickedEndTheMix) {
    struct Case {
        QStringList untick;
        QString checkedAfter;
        int playedAfter;
    };
    const Case cases[] = {
        {{"organ"}, "strings", Strings(0)},
        {{"organ", "strings"}, "piano", Piano(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkedAfter.toStdString());
        WriteSettingsWithMix("organ/strings");
        output->ClearRecord();
        OpenWindow();
        MixFromDialog(c.untick);
        EXPECT_EQ(CheckedSoundEntries(), QStringList{c.checkedAfter});
        StartAt(0);
        ASSERT_TRUE(WaitForBuffers(1));
        EXPECT_EQ(Played(), std::vector<int>{c.playedAfter});
        window.reset();
    }
}

// A ticked set whose folder has gone since the dialog listed it is not mixed: the user is told
// which, and the plays go on as before.
TEST_F(MixSets, ASetGoneBeforeOkIsNotMixedAndTheUserIsToldWhich) {
    OpenWindow();
    MixFromDialog({"organ", "strings"}, QStringLiteral("Mix sets..."),
                  [&] { ASSERT_TRUE(QDir(SetPath("organ")).removeRecursively()); });
    EXPECT_EQ(boxes, std::vector<QString>{
                         QStringLiteral("The sound was not changed: this folder cannot be read\n") +
                         SetPath("organ")});
    EXPECT_EQ(CheckedSoundEntries(), QStringList{"piano"});
    EXPECT_EQ(SettingsFileBytes(), settingsBefore);
    StartAt(0);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{Piano(0)});
}

// Every play of a question comes from the set drawn for it, though later draws would name
// another: the question, its replay when the answer time runs out, the chosen tone after a miss
// and the question again after the pause, and the replay by R. Each answer's row, the late
// miss's too, names the question's set.
TEST_F(MixSets, EveryPlayAndRowOfAQuestionKeepItsSet) {
    WriteSettings("[Settings]\nPath=\"" + SetPath("piano").toUtf8() +
                  "\"\nMixSets=organ/strings\nAnswerTime=1500\n");
    // The first answer window runs out at once; no later one runs out.
    queuedAnswerWaits = {std::chrono::milliseconds(10)};
    answerWait = std::chrono::minutes(10);
    // The replay after the window ran out does not cut off the question's first play.
    waitForSound = true;
    OpenWindow();
    StartAt(1); // do2 from strings
    ASSERT_TRUE(WaitForBuffers(2));
    drawnValue = 0;
    ClickFrequency(3); // do4: wrong
    ASSERT_TRUE(WaitForPauseEnds());
    ASSERT_TRUE(WaitForBuffers(4));
    QTest::keyClick(window.get(), Qt::Key_R);
    ASSERT_TRUE(WaitForBuffers(5));
    ClickFrequency(1);
    StartAt(0); // do1 from organ
    ASSERT_TRUE(WaitForBuffers(6));
    ClickFrequency(0);
    EXPECT_EQ(Played(), (std::vector<int>{Strings(1), Strings(1), Strings(3), Strings(1),
                                          Strings(1), Organ(0)}));

    std::vector<std::pair<std::string, bool>> rows;
    for (const progress::Trial& row : Rows()) {
        rows.emplace_back(row.set, row.late);
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, bool>>{
                  {"strings", true}, {"strings", false}, {"strings", false}, {"organ", false}}));
    EXPECT_TRUE(boxes.empty());
}

// A mix changed while a question is open applies from the next question: the open one is heard
// again, and kept, from the set it was first played from.
TEST_F(MixSets, AMixChangedMidQuestionAppliesFromTheNextOne) {
    WriteSettingsWithMix("organ/strings");
    OpenWindow();
    StartAt(1); // do2 from strings
    ASSERT_TRUE(WaitForBuffers(1));
    MixFromDialog({QStringLiteral("strings"), QStringLiteral("piano")});
    QTest::keyClick(window.get(), Qt::Key_R);
    ASSERT_TRUE(WaitForBuffers(2));
    ClickFrequency(1);
    EXPECT_EQ(Played(), (std::vector<int>{Strings(1), Strings(1)}));
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].set, "strings");
}

// At start-up a remembered set that lost a file is left out of the mix; with fewer than two
// left there is no mix. The settings are left as they were.
TEST_F(MixSets, ARememberedSetThatLostAFileIsLeftOut) {
    ASSERT_TRUE(QFile::remove(SetPath("organ") + QStringLiteral("/si6.wav")));
    struct Case {
        QByteArray mix;
        QString checked;
        int played; // at position 0 of the pool and of the mix
    };
    const Case cases[] = {
        {"organ/strings/piano", "Mix sets...", Strings(0)},
        {"organ/strings", "piano", Piano(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix.toStdString());
        WriteSettingsWithMix(c.mix);
        const QByteArray settings = SettingsFileBytes();
        output->ClearRecord();
        OpenWindow();
        EXPECT_EQ(CheckedSoundEntries(), QStringList{c.checked});
        StartAt(0);
        ASSERT_TRUE(WaitForBuffers(1));
        EXPECT_EQ(Played(), std::vector<int>{c.played});
        EXPECT_EQ(SettingsFileBytes(), settings);
        window.reset();
    }
}

} // namespace
