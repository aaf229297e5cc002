// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every window of the trainer in both languages into PNG files, for the documentation:
// the main window (also with the course on), its menu and Sound submenu, the About box, the help
// window, a message box, the Progress window over a made-up log (also as a 1024 x 600 screen
// leaves it), the mix-sets dialog, the result of "Test yourself", the course's first-tone window
// and Sing's window. scripts/take-screenshots.sh runs it on a private X server.
//
//     audelo_screenshots OUTDIR

#include "core/assessment.h"
#include "core/course/course.h"
#include "core/progress/trial_log.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/screen_fit.h"
#include "res/interface_translation.h"
#include "tests/support/memory_sound_output.h"
#include "ui/about_dlg.h"
#include "ui/assessment_result_dlg.h"
#include "ui/help_html_dlg.h"
#include "ui/sing_view.h"
#include "wave/wave_writer.h"
#include "window/auris_dlg.h"
#include "window/catalogue.h"
#include "window/control_ids.h"
#include "window/course_start_dlg.h"
#include "window/mix_sets_dlg.h"
#include "window/progress_location.h"
#include "window/texts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "audelo_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool ShowAndSave(CDialog& dialog, const QDir& folder, const QString& name) {
    dialog.Create();
    dialog.show();
    const bool saved = QTest::qWaitForWindowExposed(&dialog) && Save(dialog, folder, name);
    dialog.close();
    return saved;
}

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kAnswerWindowMs = 2000;

// The tone `subSteps` above, or below when that is past the top or bottom of the 72.
int Nearby(int tone, int subSteps) {
    const int above = tone + subSteps;
    return above >= 0 && above < kToneGroupCount * kSubStepCount ? above : tone - subSteps;
}

// A made-up history of a learner, written through the log's own interface: two weeks of quiz
// answers on two sets with a few late misses, a course that has reached its third level and
// three whole "Test yourself" runs that get better.
class MadeUpLog {
public:
    explicit MadeUpLog(progress::TrialLog& log)
        : m_log(log), m_now(QDateTime::currentMSecsSinceEpoch()) {}

    bool Write() {
        WriteQuiz();
        WriteCourse();
        for (const double accuracy : {0.45, 0.6, 0.75}) {
            WriteTest(accuracy);
        }
        return m_ok;
    }

private:
    std::int64_t Session(std::int64_t timeMs) {
        auto session = m_log.StartSession(timeMs);
        Check(session);
        return session ? session.value() : 0;
    }

    template <typename R> void Check(const R& result) {
        if (!result && m_ok) {
            std::fprintf(stderr, "audelo_screenshots: %s: %s\n", result.error().file.c_str(),
                         result.error().cause.c_str());
            m_ok = false;
        }
    }

    progress::Trial Row(std::int64_t timeMs, std::int64_t session, progress::TrialMode mode,
                        int target, int answer) {
        progress::Trial row;
        row.timeMs = timeMs;
        row.session = session;
        row.set = "piano";
        row.mode = mode;
        row.target = Tone::OfIndex(target);
        if (answer < 0) {
            row.late = true;
            row.reactionMs = kAnswerWindowMs;
        } else {
            row.answer = Tone::OfIndex(answer);
            row.correct = answer == target;
            row.reactionMs = std::uniform_int_distribution<std::int64_t>(700, 1900)(m_random);
        }
        // "Test yourself" has no answer window.
        row.answerWindowMs = mode == progress::TrialMode::Assessment ? 0 : kAnswerWindowMs;
        return row;
    }

    // The set a row was played from, with its family, and the octave.
    static void Played(progress::Trial& row, const std::string& set, int octave) {
        row.set = set;
        row.timbre = set == "piano" ? "keyboard" : set == "strings" ? "bowed string" : "sine";
        row.octave = octave;
    }

    bool Chance(double share) { return std::uniform_real_distribution<double>()(m_random) < share; }
    int Tone() { return std::uniform_int_distribution<int>(0, 71)(m_random); }

    // 30 questions a day for 14 days, better day by day; a wrong first answer is followed by a
    // right second one.
    void WriteQuiz() {
        for (int daysAgo = 14; daysAgo >= 1; --daysAgo) {
            const std::int64_t start = m_now - daysAgo * kDayMs;
            const std::int64_t session = Session(start);
            const double right = 0.3 + 0.035 * (14 - daysAgo);
            for (int question = 0; question < 30; ++question) {
                const std::int64_t time = start + question * 20000;
                const int target = Tone();
                int answer = target;
                if (!Chance(right)) {
                    // Mostly a sub-step or two off, now and then a semitone.
                    constexpr std::array kMisses{-6, -3, -2, -1, -1, 1, 1, 2, 3, 6};
                    const int miss =
                        std::uniform_int_distribution<int>(0, kMisses.size() - 1)(m_random);
                    answer = Chance(0.12) ? -1 : Nearby(target, kMisses[miss]);
                }
                progress::Trial row = Row(time, session, progress::TrialMode::Quiz, target, answer);
                Played(row, daysAgo % 2 == 0 ? "piano" : "sine", Chance(0.5) ? 3 : 4);
                Check(m_log.Append(row));
                if (answer != target) {
                    const progress::Trial first = row;
                    row = Row(time + 5000, session, progress::TrialMode::Quiz, target, target);
                    Played(row, first.set, first.octave);
                    row.attempt = 2;
                    Check(m_log.Append(row));
                }
            }
        }
    }

    // Course answers, 30 a day from ten days ago, mostly right, until the course stands at its
    // third level.
    void WriteCourse() {
        course::CCourse course(9);
        const std::int64_t start = m_now - 10 * kDayMs + 3 * 60 * 60 * 1000;
        const std::int64_t session = Session(start);
        for (int question = 0; course.CurrentLevel().number < 3 && question < 270; ++question) {
            const std::vector<int>& tones = course.CurrentLevel().tones;
            const int target = tones[question % tones.size()];
            const int answer = question % 29 != 7 ? target : question == 7 ? -1 : Nearby(target, 6);
            const progress::Trial row =
                Row(start + (question / 30) * kDayMs + (question % 30) * 15000, session,
                    progress::TrialMode::Course, target, answer);
            course.Add(row, progress::LocalDay(row.timeMs));
            Check(m_log.Append(row));
        }
    }

    // One whole "Test yourself": every question answered once, `accuracy` of them in the
    // target's group, most wrong ones a semitone off.
    void WriteTest(double accuracy) {
        const std::int64_t start = m_now - static_cast<std::int64_t>(13 - 15 * accuracy) * kDayMs;
        const std::int64_t session = Session(start);
        const std::vector<int> plan = AssessmentPlan(
            [this](int size) { return std::uniform_int_distribution<int>(0, size - 1)(m_random); });
        for (std::size_t question = 0; question < plan.size(); ++question) {
            const int target = plan[question];
            // The held-out octave 5 and set "strings" come up as often as the rest, and carry
            // over less of the skill.
            const int octave = 3 + static_cast<int>(question % 3);
            const bool heldOutSet = question % 4 == 3;
            const double share = accuracy * (octave == 5 ? 0.75 : 1.0) * (heldOutSet ? 0.8 : 1.0);
            const int answer = Chance(share) ? target
                               : Chance(0.7) ? Nearby(target, Chance(0.5) ? 6 : -6)
                                             : Nearby(target, 12);
            progress::Trial row = Row(start + static_cast<std::int64_t>(question) * 6000, session,
                                      progress::TrialMode::Assessment, target, answer);
            Played(row, heldOutSet ? "strings" : "piano", octave);
            row.correct = AnswerCredit(target, answer) == 1.0;
            Check(m_log.Append(row));
        }
    }

    progress::TrialLog& m_log;
    std::int64_t m_now;
    std::mt19937 m_random{20261216};
    bool m_ok = true;
};

// The result of a made-up "Test yourself", computed as the trainer computes it.
AssessmentResult MadeUpAssessment() {
    std::mt19937 random(36);
    const std::vector<int> plan = AssessmentPlan(
        [&](int size) { return std::uniform_int_distribution<int>(0, size - 1)(random); });
    std::vector<AssessmentAnswer> answers;
    for (std::size_t question = 0; question < plan.size(); ++question) {
        const int target = plan[question];
        const int answer = question % 4 == 1   ? Nearby(target, 6)
                           : question % 9 == 5 ? Nearby(target, -12)
                                               : target;
        answers.push_back(
            {target, answer, std::uniform_int_distribution<std::int64_t>(800, 2600)(random)});
    }
    return Assess(answers);
}

std::array<QString, kToneGroupCount> ToneNames(int language) {
    std::array<QString, kToneGroupCount> names;
    for (int group = 0; group < kToneGroupCount; ++group) {
        names[group] = TextRef(ToneName(language, group));
    }
    return names;
}

// The entry of the window menu with this caption.
QAction* MenuEntry(QMenu* menu, const QString& caption) {
    for (QAction* entry : menu->actions()) {
        if (entry->text() == caption) {
            return entry;
        }
    }
    std::fprintf(stderr, "audelo_screenshots: no menu entry %s\n", qPrintable(caption));
    return nullptr;
}

// Photographs the window that `entry` opens modally, then closes it.
bool SaveModalOf(QAction* entry, const QDir& folder, const QString& name,
                 const std::function<void(QWidget&)>& prepare = {}) {
    if (entry == nullptr) {
        return false;
    }
    bool saved = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            if (prepare) {
                prepare(*window);
            }
            saved = Save(*window, folder, name);
            window->close();
        }
    });
    entry->trigger();
    return saved;
}

// Recording sets beside each other, as the Sound menu and the mix-sets dialog list them: the
// first is the one in use.
constexpr std::array kSetNames{"piano", "organ", "sine", "strings"};

// A set of silent recordings, a tenth of a second each, tones and intervals: enough for the
// trainer to list it.
bool WriteSilentSet(const QDir& sets, const char* name) {
    if (!sets.mkdir(QString::fromLatin1(name))) {
        return false;
    }
    std::vector<std::uint8_t> silence(800, 128);
    const auto length = static_cast<std::uint32_t>(silence.size());
    std::vector<std::string> files;
    for (int tone = 0; tone < kToneCount; ++tone) {
        files.push_back(CatalogueFileName(tone));
    }
    for (const IntervalFile& interval : kIntervalFiles) {
        files.emplace_back(interval.fileName);
    }
    const std::string folder = (sets.filePath(QString::fromLatin1(name)) + u'/').toStdString();
    try {
        for (const std::string& file : files) {
            CWaveWriter writer(folder + file, 8000, 8, 1);
            writer.Write(silence.data(), length);
            writer.Close();
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool Shoot(const QDir& folder, const QDir& sets, int language, const QString& code) {
    auto window = std::make_unique<CAurisDlg>(
        std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant));
    window->SetLanguageChoice(language);
    window->Create();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return false;
    }
    // The first status line, before any tone is ticked.
    bool saved = Save(*window, folder, QStringLiteral("first-start-") + code);
    for (int group : {0, 4, 7}) {
        qobject_cast<QCheckBox*>(window->GetDlgItem(kToneGroups[group].checkBoxId))
            ->setChecked(true);
    }
    saved = Save(*window, folder, QStringLiteral("main-window-") + code) && saved;

    QMenu* menu = window->GetSystemMenu();
    menu->popup(window->mapToGlobal(QPoint(40, 40)));
    saved = QTest::qWaitForWindowExposed(menu) &&
            Save(*menu, folder, QStringLiteral("window-menu-") + code) && saved;
    menu->hide();

    QAction* registersEntry = MenuEntry(menu, CAurisDlg::tr("&Registers"));
    if (registersEntry == nullptr || registersEntry->menu() == nullptr) {
        return false;
    }
    QMenu* registers = registersEntry->menu();
    registers->popup(window->mapToGlobal(QPoint(40, 40)));
    saved = QTest::qWaitForWindowExposed(registers) &&
            Save(*registers, folder, QStringLiteral("registers-menu-") + code) && saved;
    registers->hide();

    QAction* soundEntry = MenuEntry(menu, TextRef(TextsOfLanguage(language)->soundMenu));
    if (soundEntry == nullptr || soundEntry->menu() == nullptr) {
        return false;
    }
    QMenu* sound = soundEntry->menu();
    sound->popup(window->mapToGlobal(QPoint(40, 40)));
    saved = QTest::qWaitForWindowExposed(sound) &&
            Save(*sound, folder, QStringLiteral("sound-menu-") + code) && saved;
    sound->hide();

    CAboutDlg about;
    saved = ShowAndSave(about, folder, QStringLiteral("about-") + code) && saved;
    CHelpHtmlDlg help;
    saved = ShowAndSave(help, folder, QStringLiteral("help-") + code) && saved;

    // The real box, photographed while it waits for OK.
    QTimer::singleShot(200, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saved = Save(*box, folder, QStringLiteral("message-box-") + code) && saved;
            box->accept();
        }
    });
    ShowMessageBox(window.get(), TextRef(TextsOfLanguage(language)->messages[MsgWaveFileError]));

    std::vector<std::filesystem::path> setPaths;
    for (const char* name : kSetNames) {
        setPaths.emplace_back(sets.filePath(QString::fromLatin1(name)).toStdString());
    }
    std::sort(setPaths.begin(), setPaths.end());
    CMixSetsDlg mix(setPaths, {setPaths[1], setPaths[2]}, window.get());
    mix.show();
    saved = QTest::qWaitForWindowExposed(&mix) &&
            Save(mix, folder, QStringLiteral("mix-sets-") + code) && saved;
    mix.close();

    CSelfTestResultDlg result(MadeUpAssessment(), ToneNames(language), true, window.get());
    result.show();
    saved = QTest::qWaitForWindowExposed(&result) &&
            Save(result, folder, QStringLiteral("self-test-result-") + code) && saved;
    result.close();

    CCourseStartDlg courseStart(
        language, 9, [](int) {}, window.get());
    courseStart.show();
    saved = QTest::qWaitForWindowExposed(&courseStart) &&
            Save(courseStart, folder, QStringLiteral("course-start-") + code) && saved;
    courseStart.close();

    CSingView sing(window.get());
    sing.SetPrompt(CAurisDlg::tr("Sing: %1").arg(TextRef(ToneName(language, 8))));
    sing.ShowVerdict(CAurisDlg::tr("Wrong: you sang %1, %2 cents from %3.")
                         .arg(TextRef(ToneName(language, 9)), QLocale().toString(-38),
                              TextRef(ToneName(language, 8))),
                     false, -38);
    sing.SetLevel(-18);
    sing.show();
    saved = QTest::qWaitForWindowExposed(&sing) &&
            Save(sing, folder, QStringLiteral("sing-") + code) && saved;
    sing.close();

    // A miss: both tones named with their distance, and the score (Si 6 is never asked here).
    window->RouteCommand(kIdStartButton, ControlEvent::Clicked);
    window->RouteCommand(kFrequencyButtons[kToneCount - 1].id, ControlEvent::Clicked);
    saved = Save(*window, folder, QStringLiteral("feedback-") + code) && saved;

    // The course's level on the status line, and in the Progress window.
    QAction* course = MenuEntry(menu, CAurisDlg::tr("Course"));
    if (course == nullptr) {
        return false;
    }
    course->trigger();
    // The made-up log already holds course answers, so the course asks no first tone here: the
    // window's own test shows that window (CourseWindow in course_window_test.cpp).
    saved = Save(*window, folder, QStringLiteral("main-window-course-") + code) && saved;
    saved = SaveModalOf(MenuEntry(menu, CAurisDlg::tr("&Progress...")), folder,
                        QStringLiteral("progress-") + code) &&
            saved;
    // Narrowed to the octave held out: every figure counts its answers alone.
    saved = SaveModalOf(MenuEntry(menu, CAurisDlg::tr("&Progress...")), folder,
                        QStringLiteral("progress-registers-") + code,
                        [](QWidget& progress) {
                            if (QComboBox* octave = progress.findChildren<QComboBox*>().value(2)) {
                                octave->setCurrentIndex(octave->count() - 2);
                            }
                        }) &&
            saved;
    // As the smallest screen leaves it: the figures scroll below the choices.
    saved = SaveModalOf(MenuEntry(menu, CAurisDlg::tr("&Progress...")), folder,
                        QStringLiteral("progress-1024x600-") + code,
                        [](QWidget& progress) {
                            progress.resize(QSize(1024, 600) - kWindowFrameAllowance);
                            QTest::qWait(100);
                        }) &&
            saved;
    // Off again, as the setting it keeps would start the next language's window with
    // it.
    course->trigger();
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audelo_screenshots OUTDIR\n");
        return 2;
    }
    QTemporaryDir settings;
    QTemporaryDir sounds;
    bool madeSets = sounds.isValid();
    for (const char* name : kSetNames) {
        madeSets = madeSets && WriteSilentSet(QDir(sounds.path()), name);
    }
    if (!settings.isValid() || !madeSets || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "audelo_screenshots: cannot make the folders\n");
        return 1;
    }
    // Settings of its own, naming a set's folder, so that no box opens at start-up.
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", settings.filePath(QStringLiteral("none")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", settings.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir(settings.path()).mkpath(QStringLiteral("Corvane"));
    QFile file(settings.filePath(QStringLiteral("Corvane/Audelo.conf")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[Settings]\nPath=\"" + sounds.filePath(kSetNames[0]).toUtf8() +
                   "\"\nOctaves=\"3 4\"\nHoldOutOctave=5\nHoldOutSet=strings\n") < 0) {
        std::fprintf(stderr, "audelo_screenshots: cannot write the settings\n");
        return 1;
    }
    file.close();

    QApplication app(argc, argv);
    {
        auto log = progress::TrialLog::Open(ProgressLogPath());
        if (!log || !MadeUpLog(*log.value()).Write()) {
            std::fprintf(stderr, "audelo_screenshots: cannot write the progress log\n");
            return 1;
        }
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QDir sets(sounds.path());
    const bool english = Shoot(folder, sets, LangEnglish, QStringLiteral("en"));
    const bool portuguese = Shoot(folder, sets, LangPortuguese, QStringLiteral("pt"));
    UseInterfaceTranslation(u"en");
    return english && portuguese ? 0 : 1;
}
