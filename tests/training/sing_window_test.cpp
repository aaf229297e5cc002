// SPDX-License-Identifier: GPL-3.0-or-later
// A Sing round in the real window, answered by generated voices played into the private
// PulseAudio server whose monitor is the default input.
#include "core/progress/trial_log.h"
#include "core/sing/sung_pitch.h"
#include "tests/sing/sung_signal.h"
#include "tests/training/trainer_window.h"
#include "ui/sing_view.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
};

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
