// SPDX-License-Identifier: GPL-3.0-or-later
// A Sing round in the real window, answered by generated voices played into the private
// PulseAudio server whose monitor is the default input.
#include "core/progress/trial_log.h"
#include "core/sing/sung_pitch.h"
#include "platform/settings/settings_store.h"
#include "platform/sound/default_sound_devices.h"
#include "tests/engine/monitor_recording.h"
#include "tests/sing/sung_signal.h"
#include "tests/training/trainer_window.h"
#include "ui/progress_dlg.h"
#include "ui/sing_figures.h"
#include "ui/sing_view.h"
#include "window/texts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

class SingWindow : public TrainerWindowTest {
protected:
    // Plays the note through the server (the environment names it) and waits until the view's
    // line begins with `expected` or five seconds have passed; the meter's highest reading
    // meanwhile.
    int Sing(const singtest::SungNote& note, CSingView& view, const QString& expected) {
        const std::string file = waveDir.filePath(QStringLiteral("sung.wav")).toStdString();
        singtest::WriteWav(file, singtest::Render(note), note.sampleRate);
        int played = -1;
        std::thread play([&] { played = std::system(("paplay '" + file + "'").c_str()); });
        int loudest = -100;
        for (int waited = 0; waited < 5000 && !view.VerdictText().startsWith(expected);
             waited += 20) {
            QTest::qWait(20);
            loudest = std::max(loudest, view.LevelShown());
        }
        play.join();
        EXPECT_EQ(played, 0);
        return loudest;
    }

    // La's file in the wave folder, 0.2 s of it: what plays after a verdict on La.
    void WriteLaFile() {
        singtest::SungNote la;
        la.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
        la.lead = 0;
        la.held = 0.2;
        la.tail = 0;
        singtest::WriteWav(waveDir.filePath(QStringLiteral("la1.wav")).toStdString(),
                           singtest::Render(la), 44100);
    }

    // The group of the tone the view names ("Sing: A"), in English.
    static int NamedGroup(const CSingView& view) {
        for (int group = 0; group < kToneGroupCount; ++group) {
            if (view.PromptText() ==
                QStringLiteral("Sing: ") + TextRef(ToneName(LangEnglish, group))) {
                return group;
            }
        }
        ADD_FAILURE() << "no tone named in " << view.PromptText().toStdString();
        return 0;
    }

    // The Progress window's figures of production, opened from the menu entry of that text, and
    // its table of sung answers as shown, row by row.
    progress::SingStatistics ShownInProgress(const QString& entry, std::vector<QStringList>& table,
                                             QStringList& header) {
        progress::SingStatistics shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->ShownSinging();
            const QTableWidget& sung = dialog->findChild<CSungFigures*>()->Table();
            for (int row = 0; row < sung.rowCount(); ++row) {
                QStringList texts;
                for (int column = 0; column < sung.columnCount(); ++column) {
                    texts << sung.item(row, column)->text();
                }
                table.push_back(texts);
            }
            for (int column = 0; column < sung.columnCount(); ++column) {
                header << sung.horizontalHeaderItem(column)->text();
            }
            dialog->reject();
        });
        MenuAction(entry)->trigger();
        return shown;
    }
};

// The figures of production worked out again from the rows, by named group and by day.
progress::SingStatistics SingingOf(const std::vector<progress::Trial>& rows) {
    progress::SingStatistics figures;
    std::map<std::int64_t, progress::SungFigures> days;
    std::array<double, kToneGroupCount> groupCents{};
    std::map<std::int64_t, double> dayCents;
    for (const progress::Trial& row : rows) {
        if (row.mode != progress::TrialMode::Sing) {
            continue;
        }
        const auto group = static_cast<std::size_t>(row.target.group);
        const std::int64_t day = progress::LocalDay(row.timeMs);
        for (progress::SungFigures* tally : {&figures.groups[group], &days[day]}) {
            ++tally->answers;
            tally->right += row.correct ? 1 : 0;
        }
        groupCents[group] += std::abs(*row.cents);
        dayCents[day] += std::abs(*row.cents);
    }
    for (std::size_t group = 0; group < kToneGroupCount; ++group) {
        if (figures.groups[group].answers > 0) {
            figures.groups[group].meanAbsoluteCents =
                groupCents[group] / static_cast<double>(figures.groups[group].answers);
        }
    }
    for (auto& [day, tally] : days) {
        tally.meanAbsoluteCents = dayCents[day] / static_cast<double>(tally.answers);
        figures.days.push_back({day, tally});
    }
    return figures;
}

void ExpectSameFigures(const progress::SungFigures& shown, const progress::SungFigures& rows) {
    EXPECT_EQ(shown.answers, rows.answers);
    EXPECT_EQ(shown.right, rows.right);
    ASSERT_EQ(shown.meanAbsoluteCents.has_value(), rows.meanAbsoluteCents.has_value());
    if (rows.meanAbsoluteCents) {
        EXPECT_NEAR(*shown.meanAbsoluteCents, *rows.meanAbsoluteCents, 1e-9);
    }
}

TEST_F(SingWindow, ARoundNamesTheToneAndJudgesWhatIsSungInCents) {
    // The named tone plays after a verdict, from the set's own octave.
    singtest::SungNote feedback;
    feedback.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    feedback.lead = 0;
    feedback.held = 0.2;
    feedback.tail = 0;
    singtest::WriteWav(waveDir.filePath(QStringLiteral("la1.wav")).toStdString(),
                       singtest::Render(feedback), 44100);
    OpenWindow();
    Tick(9);
    drawnValue = 0;
    MenuAction(QStringLiteral("Sing"))->trigger();
    auto* view = window->findChild<CSingView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PromptText(), QStringLiteral("Sing: A"));

    // A an octave down, 5 cents sharp: right (the range holds all six sub-steps, 16.7 cents
    // apart).
    singtest::SungNote la;
    la.hz = sing::ToneFrequency(ToneIndex(9, 1), 3) * std::exp2(5.0 / 1200);
    la.voice = singtest::Voice::Vowel;
    la.vibratoCents = 20;
    const int loudest = Sing(la, *view, QStringLiteral("Right"));
    EXPECT_EQ(view->VerdictText(), QStringLiteral("Right: A, +5 cents."));
    ASSERT_TRUE(view->Scale().Cents().has_value());
    EXPECT_NEAR(*view->Scale().Cents(), 5, 3);
    EXPECT_GT(loudest, -30); // the meter heard the voice

    // 20 cents sharp is A's second sub-step: wrong.
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    la.hz = sing::ToneFrequency(ToneIndex(9, 1), 3) * std::exp2(20.0 / 1200);
    Sing(la, *view, QStringLiteral("Wrong"));
    EXPECT_EQ(view->VerdictText(), QStringLiteral("Wrong: you sang A 2, +20 cents from A."));

    // The next A, answered by G: wrong, 200 cents flat.
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    EXPECT_EQ(view->PromptText(), QStringLiteral("Sing: A"));
    singtest::SungNote sol = la;
    sol.hz = sing::ToneFrequency(ToneIndex(7, 1), 4);
    Sing(sol, *view, QStringLiteral("Wrong"));
    EXPECT_EQ(view->VerdictText(), QStringLiteral("Wrong: you sang G, -200 cents from A."));

    // A glide is named, and the question stays open.
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    singtest::SungNote glide = la;
    glide.glideCents = 1200;
    glide.held = 2.5;
    Sing(glide, *view, QStringLiteral("No steady pitch"));
    EXPECT_EQ(view->VerdictText(), QStringLiteral("No steady pitch: hold the tone for a second."));
    EXPECT_FALSE(view->Scale().Cents().has_value());

    view->close();
    QTest::qWait(50);
    EXPECT_EQ(window->findChild<CSingView*>(), nullptr);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().toStdString());

    // Each verdict is a row of the log, the glide none; the figures of naming leave them out.
    window.reset();
    const std::vector<progress::Trial> rows = LoggedRows(ProgressLogPath());
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int answer;
        bool correct;
        int octave;
        double cents;
    } expected[] = {{ToneIndex(9, 1), true, 3, 5},
                    {ToneIndex(9, 2), false, 3, 20},
                    {ToneIndex(7, 1), false, 4, -200}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].mode, progress::TrialMode::Sing);
        EXPECT_EQ(rows[i].target, Tone::OfIndex(ToneIndex(9, 1)));
        EXPECT_EQ(rows[i].answer, Tone::OfIndex(expected[i].answer));
        EXPECT_EQ(rows[i].correct, expected[i].correct);
        EXPECT_EQ(rows[i].octave, expected[i].octave);
        ASSERT_TRUE(rows[i].cents.has_value());
        EXPECT_NEAR(*rows[i].cents, expected[i].cents, 3);
        EXPECT_EQ(rows[i].timbre, "");
    }
    auto log = progress::TrialLog::Open(ProgressLogPath(), {.createIfMissing = false});
    ASSERT_TRUE(log);
    const progress::Statistics naming = log.value()->Compute({}).value();
    EXPECT_EQ(naming.groups[9].answers, 0);
    progress::Filter sung;
    sung.mode = progress::TrialMode::Sing;
    EXPECT_EQ(log.value()->Compute(sung).value().groups[9].answers, 3);
}

// The production test in Sing's window: one plain verdict first, then each of the twelve tones
// named once, answered with no verdict until the last, then its result; the test's rows are a
// session of their own, and Sing goes on in the run's session afterwards. The Progress window
// shows the figures the rows give, in both languages.
TEST_F(SingWindow, TheProductionTestNamesEveryToneOnceAndScoresAtTheEnd) {
    const PrivateDataFolder data; // a log of its own
    WriteLaFile();
    OpenWindow();
    Tick(9);
    MenuAction(QStringLiteral("Sing"))->trigger();
    auto* view = window->findChild<CSingView*>();
    ASSERT_NE(view, nullptr);
    singtest::SungNote voice;
    voice.voice = singtest::Voice::Vowel;
    voice.held = 1.0;
    voice.hz = sing::ToneFrequency(ToneIndex(9, 1), 3);
    Sing(voice, *view, QStringLiteral("Right"));

    // Another draw shuffles the test's tones.
    drawnValue = 5;
    MenuAction(QStringLiteral("Test yourself: sing the twelve tones"))->trigger();
    EXPECT_EQ(window->findChildren<CSingView*>().size(), 1U);
    EXPECT_FALSE(view->NextButton()->isEnabled());
    std::set<int> named;
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(view->VerdictText().startsWith(QStringLiteral("Tone %1 of 12").arg(step)))
            << view->VerdictText().toStdString();
        EXPECT_FALSE(view->Scale().Cents().has_value()) << "a verdict shown during the test";
        const int group = NamedGroup(*view);
        named.insert(group);
        // Steps 3 and 7 a semitone high, the others 8 cents sharp, in the octave below.
        const double cents = step == 3 || step == 7 ? 100 : 8;
        voice.hz = sing::ToneFrequency(ToneIndex(group, 1), 3) * std::exp2(cents / 1200);
        Sing(voice, *view,
             step < 12 ? QStringLiteral("Tone %1 of 12").arg(step + 1) : QStringLiteral("10 of"));
    }
    EXPECT_EQ(named.size(), 12U);
    EXPECT_EQ(view->PromptText(), QStringLiteral("Test done"));
    EXPECT_TRUE(view->VerdictText().startsWith(QStringLiteral("10 of 12 sung right; ")))
        << view->VerdictText().toStdString();
    const QTableWidget& result = view->ResultTable();
    ASSERT_TRUE(result.isVisible());
    ASSERT_EQ(result.rowCount(), 12);
    EXPECT_EQ(result.item(2, 2)->text().left(2), QStringLiteral("+1")); // about +100
    EXPECT_EQ(result.item(0, 0)->text(), result.item(0, 1)->text());
    EXPECT_TRUE(view->NextButton()->isEnabled());

    // Sing goes on as before.
    drawnValue = 0;
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    EXPECT_EQ(view->PromptText(), QStringLiteral("Sing: A"));
    voice.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    Sing(voice, *view, QStringLiteral("Right"));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().toStdString());

    const std::vector<progress::Trial> rows = LoggedRows(ProgressLogPath());
    ASSERT_EQ(rows.size(), 14U);
    std::set<std::int64_t> testSessions;
    for (std::size_t at = 1; at <= 12; ++at) {
        testSessions.insert(rows[at].session);
        EXPECT_EQ(rows[at].mode, progress::TrialMode::Sing);
        EXPECT_EQ(rows[at].correct, at != 3 && at != 7) << at;
    }
    ASSERT_EQ(testSessions.size(), 1U);
    EXPECT_EQ(rows[0].session, rows[13].session);
    EXPECT_NE(*testSessions.begin(), rows[0].session);

    // The Progress window, in English and in Portuguese.
    const progress::SingStatistics expected = SingingOf(rows);
    for (const bool portuguese : {false, true}) {
        SCOPED_TRACE(portuguese ? "Portuguese" : "English");
        if (portuguese) {
            ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
        }
        std::vector<QStringList> table;
        QStringList header;
        const progress::SingStatistics shown = ShownInProgress(
            portuguese ? QStringLiteral("&Progresso...") : QStringLiteral("&Progress..."), table,
            header);
        for (std::size_t group = 0; group < kToneGroupCount; ++group) {
            SCOPED_TRACE(group);
            ExpectSameFigures(shown.groups[group], expected.groups[group]);
        }
        ASSERT_EQ(shown.days.size(), expected.days.size());
        for (std::size_t day = 0; day < expected.days.size(); ++day) {
            EXPECT_EQ(shown.days[day].day, expected.days[day].day);
            ExpectSameFigures(shown.days[day].figures, expected.days[day].figures);
        }
        // La was sung three times, each right.
        ASSERT_EQ(table.size(), 12U);
        const QString cents =
            QLocale(portuguese ? QStringLiteral("pt_PT") : QStringLiteral("en_US"))
                .toString(*expected.groups[9].meanAbsoluteCents, 'f', 1);
        EXPECT_EQ(table[9], (portuguese ? QStringList{QStringLiteral("Lá"), "3", "100 %",
                                                      cents + QStringLiteral(" cents")}
                                        : QStringList{"A", "3", "100 %", cents + " cents"}));
        EXPECT_EQ(header,
                  (portuguese ? QStringList{QStringLiteral("Tom pedido"), QStringLiteral("Cantado"),
                                            QStringLiteral("Cantado certo"),
                                            QStringLiteral("Distância média")}
                              : QStringList{"Tone named", "Sung", "Sung right", "Mean distance"}));
    }
}

// Sing's window follows a change of language as the main window does: its own texts, the tone
// named and the verdict shown, and back again.
TEST_F(SingWindow, TheWindowFollowsTheLanguage) {
    const PrivateDataFolder data; // a log of its own
    WriteLaFile();
    OpenWindow();
    Tick(9);
    MenuAction(QStringLiteral("Sing"))->trigger();
    auto* view = window->findChild<CSingView*>();
    ASSERT_NE(view, nullptr);
    singtest::SungNote sol;
    sol.hz = sing::ToneFrequency(ToneIndex(7, 1), 4);
    sol.held = 1.0;
    Sing(sol, *view, QStringLiteral("Wrong"));
    const struct {
        QString title, prompt, verdict, next;
    } languages[] = {
        {QStringLiteral("Cantar"), QStringLiteral("Cante: Lá"),
         QStringLiteral("Errado: cantou Sol, a -200 cents de Lá."), QStringLiteral("&Próximo tom")},
        {QStringLiteral("Sing"), QStringLiteral("Sing: A"),
         QStringLiteral("Wrong: you sang G, -200 cents from A."), QStringLiteral("&Next tone")},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.title.toStdString());
        ASSERT_TRUE(window->RouteCommand(1105, ControlEvent::Clicked));
        EXPECT_EQ(view->windowTitle(), language.title);
        EXPECT_EQ(view->PromptText(), language.prompt);
        EXPECT_EQ(view->VerdictText(), language.verdict);
        EXPECT_EQ(view->NextButton()->text(), language.next);
        ASSERT_TRUE(view->Scale().Cents().has_value());
        EXPECT_NEAR(*view->Scale().Cents(), -200, 3);
    }
}

// The trainer's own sound reaches Sing's input (the server's monitor, as a microphone hears the
// loudspeaker): neither the named tone played after a verdict nor a tone played from the main
// window is taken as sung, and a voice after them is.
TEST_F(SingWindow, TheTrainersOwnSoundIsNotTakenAsSung) {
    const PrivateDataFolder data; // a log of its own
    singtest::SungNote la;
    la.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    la.lead = 0;
    la.held = 3;
    la.tail = 0;
    singtest::WriteWav(waveDir.filePath(QStringLiteral("la1.wav")).toStdString(),
                       singtest::Render(la), 44100);
    // The window plays on the server too.
    window = std::make_unique<CAurisDlg>(QuizEnvironment{
        [this](int poolSize) { return drawnValue % poolSize; },
        [](std::chrono::milliseconds) {},
        [](std::chrono::milliseconds window) { return window; },
    });
    window->Create();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Tick(9);
    CMonitorRecording monitor(waveDir.filePath(QStringLiteral("monitor.wav")).toStdString());
    ASSERT_TRUE(monitor.Start());
    MenuAction(QStringLiteral("Sing"))->trigger();
    auto* view = window->findChild<CSingView*>();
    ASSERT_NE(view, nullptr);
    // A voice that ends about as its verdict comes, so that the named tone played after it
    // is still sounding when the next question opens.
    singtest::SungNote voice;
    voice.voice = singtest::Voice::Vowel;
    voice.hz = sing::ToneFrequency(ToneIndex(9, 1), 3);
    voice.held = 0.9;
    voice.tail = 0;
    Sing(voice, *view, QStringLiteral("Right"));

    // Waits, handling events, until the trainer's tone has been heard whole at the monitor and
    // the monitor has been quiet a while: long enough for a verdict on it to have shown.
    const auto hearTheTrainer = [&] {
        const std::size_t before = monitor.Sound().SoundingBytes();
        const std::size_t tone = 44100 * 4; // a second of the tone, 16-bit stereo
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return monitor.Sound().SoundingBytes() >= before + tone; }, 20000));
        EXPECT_TRUE(monitor.Sound().WaitForSilence());
        QTest::qWait(1000);
    };
    // The named tone plays after the verdict; the next question is open while it sounds.
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    hearTheTrainer();
    EXPECT_EQ(view->VerdictText(), QStringLiteral("Sing the named tone and hold it."));
    // La played by the main window's Test mode.
    Click(1009);
    ClickFrequency(ToneIndex(9, 1));
    hearTheTrainer();
    EXPECT_EQ(view->VerdictText(), QStringLiteral("Sing the named tone and hold it."));
    EXPECT_FALSE(view->Scale().Cents().has_value());

    voice.hz = sing::ToneFrequency(ToneIndex(9, 1), 3) * std::exp2(-10.0 / 1200);
    Sing(voice, *view, QStringLiteral("Right"));
    ASSERT_TRUE(view->Scale().Cents().has_value());
    EXPECT_NEAR(*view->Scale().Cents(), -10, 3);
    monitor.Finish();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().toStdString());
    EXPECT_EQ(LoggedRows(ProgressLogPath()).size(), 2U);
}

// The Input menu lists the devices the private server gives PortAudio, the system's default first
// and ticked; a device chosen is listened on and kept in the settings. One that is gone is told
// once, and Sing listens on the default.
TEST_F(SingWindow, TheInputIsChosenAmongTheDevicesAndOneGoneFallsBackToTheDefault) {
    const PrivateDataFolder data; // a log of its own
    WriteLaFile();
    const std::vector<std::string> devices = SoundInputNames();
    ASSERT_FALSE(devices.empty());
    ASSERT_TRUE(CSettingsStore::WriteUserValue("SingInput", "a microphone unplugged"));
    OpenWindow();
    Tick(9);
    const auto openSing = [&] {
        MenuAction(QStringLiteral("Sing"))->trigger();
        return window->findChild<CSingView*>();
    };
    // The entries of the Input menu as it opens, and the one ticked.
    const auto entries = [](CSingView& view, QString& ticked) {
        QMenu& menu = *view.InputMenu();
        emit menu.aboutToShow();
        QStringList texts;
        for (QAction* entry : menu.actions()) {
            if (!entry->isSeparator()) {
                texts << entry->text();
                if (entry->isChecked()) {
                    ticked = entry->text();
                }
            }
        }
        return texts;
    };
    CSingView* view = openSing();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes.front(),
              QStringLiteral("The input \"a microphone unplugged\" chosen for Sing is not there; "
                             "Sing listens on the system's default input."));
    singtest::SungNote la;
    la.hz = sing::ToneFrequency(ToneIndex(9, 1), 4);
    la.held = 1.0;
    Sing(la, *view, QStringLiteral("Right"));
    QString ticked;
    QStringList expected{QStringLiteral("System default")};
    for (const std::string& device : devices) {
        expected << QString::fromStdString(device);
    }
    EXPECT_EQ(entries(*view, ticked), expected);
    EXPECT_EQ(ticked, QStringLiteral("System default"));
    CSettingsStore settings;
    ASSERT_TRUE(settings.OpenKey());
    EXPECT_EQ(settings.QueryValue("SingInput", 1024), "");

    // A device by name: heard at once, kept, and ticked when Sing opens again.
    const QString chosen = QString::fromStdString(devices.back());
    for (QAction* entry : view->InputMenu()->actions()) {
        if (entry->text() == chosen) {
            entry->trigger();
        }
    }
    QTest::mouseClick(view->NextButton(), Qt::LeftButton);
    Sing(la, *view, QStringLiteral("Right"));
    EXPECT_TRUE(view->VerdictText().startsWith(QStringLiteral("Right")));
    CSettingsStore reread;
    ASSERT_TRUE(reread.OpenKey());
    EXPECT_EQ(reread.QueryValue("SingInput", 1024), devices.back());
    view->close();
    QTest::qWait(50);
    view = openSing();
    ASSERT_NE(view, nullptr);
    entries(*view, ticked);
    EXPECT_EQ(ticked, chosen);
    EXPECT_EQ(FirstLines(boxes), std::vector<QString>{boxes.front()});
    EXPECT_EQ(LoggedRows(ProgressLogPath()).size(), 2U);
}

// With no sound server to reach, the input cannot open: one box says so with the cause, and
// Sing's window closes.
TEST_F(SingWindow, AnInputThatCannotOpenIsToldInOneBoxAndSingEnds) {
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", (waveDir.path() + QStringLiteral("/no-server")).toUtf8());
    OpenWindow();
    Tick(9);
    MenuAction(QStringLiteral("Sing"))->trigger();
    QTest::qWait(50);
    qputenv("PULSE_SERVER", server);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(LineOf(boxes.front(), 0),
              QStringLiteral("The sound input could not be opened, so Sing cannot hear you."));
    EXPECT_FALSE(LineOf(boxes.front(), 1).isEmpty()) << boxes.front().toStdString();
    EXPECT_EQ(window->findChild<CSingView*>(), nullptr);
}

} // namespace
