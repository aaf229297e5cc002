// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the trainer on the smallest screen it is made for, 1024 x 600 (this suite's
// screen), in both languages: nothing outside the screen and no caption cut short.

#include "core/assessment.h"
#include "platform/dialog/message_box.h"
#include "tests/training/fits_screen.h"
#include "tests/training/trainer_window.h"
#include "ui/about_dlg.h"
#include "ui/assessment_result_dlg.h"
#include "ui/help_html_dlg.h"
#include "ui/progress_dlg.h"
#include "ui/sing_view.h"
#include "window/catalogue.h"
#include "window/course_start_dlg.h"
#include "window/mix_sets_dlg.h"
#include "window/texts.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// Shows the trainer's windows one after another and turns each fault that ScreenFitFaults finds
// against the screen's area into a test failure. InBothLanguages runs a test's body once per
// language, each time with a newly opened trainer window. Windows that the body creates itself go
// straight to ExpectFits; those that the trainer opens modally go through ExpectModalFits, which
// checks them from a timer while their event loop runs.
class WindowsFit : public TrainerWindowTest {
protected:
    void SetUp() override {
        TrainerWindowTest::SetUp();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On a screen of another size the checks would prove nothing about the smallest one, so
        // the test stops here.
        ASSERT_EQ(screen.size(), QSize(1024, 600)) << "the suite's screen";
    }

    // Opens the trainer's window in each language in turn and runs `check` on it.
    void InBothLanguages(const std::function<void()>& check) {
        for (int language : {LangEnglish, LangPortuguese}) {
            SCOPED_TRACE(language == LangEnglish ? "English" : "Portuguese");
            // The choice is set before OpenWindow, which hands it over ahead of the window's
            // creation.
            languageChoice = language;
            OpenWindow();
            // A fatal failure in the body returns only from the body, so the second language is
            // still tried.
            check();
            window.reset();
        }
    }

    void ExpectFits(QWidget& shown) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        // Layout and resize events still queued are handled first, so that the final geometry is
        // measured.
        QCoreApplication::processEvents();
        for (const std::string& fault : ScreenFitFaults(shown, screen)) {
            ADD_FAILURE() << fault;
        }
    }

    // Checks the window that `open` shows modally, at once or from a later event, then closes
    // it. The check polls from a timer, so that it runs inside the window's own event loop.
    void ExpectModalFits(const std::function<void()>& open) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window that is not up yet leaves the timer running for another try 20 ms later.
            if (modal == nullptr || !modal->isVisible()) {
                return;
            }
            // The timer stops before the check, because ExpectFits handles events itself and a
            // further tick would run this check again inside the first.
            poll.stop();
            seen = true;
            ExpectFits(*modal);
            modal->close();
        });
        // Polling starts before open(), which may not return until the modal window is closed.
        poll.start();
        open();
        // If open() blocked, seen is already true here; otherwise the window has 5 seconds to
        // appear from a later event.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000)) << "no window opened";
    }

    // Takes the English source text, ampersand and dots included, and looks for its translation,
    // so one caption serves both languages.
    QAction* Entry(const char* caption) const {
        return MenuAction(QCoreApplication::translate("CAurisDlg", caption));
    }

    QRect screen;
};

TEST_F(WindowsFit, TheMainWindow) {
    InBothLanguages([&] { ExpectFits(*window); });
}

TEST_F(WindowsFit, TheCourseStartAndProgressWindowsWithTheCoursesStanding) {
    InBothLanguages([&] {
        // Each language gets a folder of its own, so the second pass finds nothing logged by the
        // first.
        const PrivateDataFolder data;
        ASSERT_TRUE(data.IsValid());
        Entry("Course")->trigger();
        CCourseStartDlg* asked = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                asked = window->findChild<CCourseStartDlg*>();
                return asked != nullptr && asked->isVisible();
            },
            5000));
        ExpectFits(*asked);
        // This window is dismissed before the next step, which takes whatever modal window is
        // active.
        asked->reject();
        ExpectModalFits([&] { Entry("&Progress...")->trigger(); });
        Entry("Course")->trigger();
    });
}

TEST_F(WindowsFit, AboutHelpMixSetsAndSing) {
    InBothLanguages([&] {
        // These dialogs have the window as parent but live on the stack. They are destroyed when
        // the body returns, ahead of window.reset(), so the parent never deletes them.
        CAboutDlg about(window.get());
        about.Create();
        about.show();
        ExpectFits(about);

        CHelpHtmlDlg help(window.get());
        help.Create();
        help.show();
        ExpectFits(help);

        const std::vector<std::filesystem::path> sets{"/s/clarinet", "/s/organ",   "/s/piano",
                                                      "/s/sine",     "/s/strings", "/s/voice"};
        CMixSetsDlg mix(sets, {sets[1], sets[4]}, window.get());
        mix.show();
        ExpectFits(mix);

        CSingView sing(window.get());
        sing.SetPrompt(CAurisDlg::tr("Sing: %1").arg(QStringLiteral("Sol# 4")));
        sing.ShowVerdict(
            CAurisDlg::tr("Wrong: you sang %1, %2 cents from %3.")
                .arg(QStringLiteral("Sol# 4"), QStringLiteral("-45"), QStringLiteral("Lá 2")),
            false, -45);
        sing.show();
        ExpectFits(sing);
    });
}

TEST_F(WindowsFit, TheResultOfTestYourself) {
    int next = 0;
    // The draws count 0, 1, 2 and so on, wrapped to the asked size, which gives the same plan on
    // every run.
    const std::vector<int> plan = AssessmentPlan([&](int size) { return next++ % size; });
    std::vector<AssessmentAnswer> answers;
    for (std::size_t question = 0; question < plan.size(); ++question) {
        // Questions 0, 3, 6 and so on are answered wrongly, six tones up and wrapped at 72: tone
        // 70 is answered as 4. The others are right, so the result holds both kinds.
        answers.push_back(
            {plan[question], question % 3 == 0 ? (plan[question] + 6) % 72 : plan[question], 2345});
    }
    const AssessmentResult result = Assess(answers);
    InBothLanguages([&] {
        std::array<QString, kToneGroupCount> names;
        for (int group = 0; group < kToneGroupCount; ++group) {
            // Reading languageChoice is valid only inside the body, where InBothLanguages has set
            // it.
            names[group] = TextRef(ToneName(*languageChoice, group));
        }
        for (bool kept : {true, false}) {
            CSelfTestResultDlg shown(result, names, kept, window.get());
            shown.show();
            ExpectFits(shown);
        }
    });
}

TEST_F(WindowsFit, TheBoxThatNoSoundCanBePlayed) {
    output->FailOpen(SoundResult::NoDevice);
    InBothLanguages([&] {
        // The handler from SetUp would catch the text and show nothing; without it a real box
        // appears for ExpectModalFits to find.
        SetMessageBoxHandler({});
        Tick(5);
        ExpectModalFits([&] { Click(1007); });
    });
}

} // namespace
