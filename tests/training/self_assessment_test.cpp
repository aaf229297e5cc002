// SPDX-License-Identifier: GPL-3.0-or-later
// "Test yourself" through the real window: answered by keys to its result, with nothing played
// after an answer but the noise and the next question, its rows in a real progress log, and
// ended early by Escape or its menu entry.
#include "tests/training/sound_fixture.h"

#include "core/assessment.h"
#include "core/progress/trial_log.h"
#include "platform/dialog/message_box.h"
#include "ui/assessment_result_dlg.h"
#include "ui/progress_dlg.h"
#include "window/catalogue.h"
#include "window/control_ids.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What reached the output: a catalogue file (its tone index) or the noise.
constexpr int kNoise = -2;

class SelfTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The window waits after each answer until the noise has reached the output, so that
        // the next question's play cannot drop it unheard.
        noiseWait = [this](std::chrono::milliseconds) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!NoiseSince(heardUpTo) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return std::chrono::milliseconds(0);
        };
    }
    void TearDown() override {
        SoundTest::TearDown();
        SetConfirmHandler({});
    }

    // Each buffer the output received: a tone index when it is one catalogue file's, else noise.
    std::vector<int> Heard() const {
        std::vector<int> heard;
        for (const std::vector<std::uint8_t>& buffer : output->Written()) {
            const bool even = !buffer.empty() &&
                              std::all_of(buffer.begin(), buffer.end(),
                                          [&](std::uint8_t byte) { return byte == buffer[0]; });
            heard.push_back(even && buffer[0] >= 1 && buffer[0] <= kToneCount ? buffer[0] - 1
                                                                              : kNoise);
        }
        return heard;
    }
    bool NoiseSince(std::size_t from) const {
        const std::vector<int> heard = Heard();
        return std::find(heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())),
                         heard.end(), kNoise) != heard.end();
    }
    // Waits for the next catalogue file to reach the output and returns its tone, or -1.
    int NextTone() {
        int tone = -1;
        (void)QTest::qWaitFor(
            [&] {
                const std::vector<int> heard = Heard();
                for (std::size_t at = heardUpTo; at < heard.size(); ++at) {
                    if (heard[at] != kNoise) {
                        tone = heard[at];
                        heardUpTo = at + 1;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return tone;
    }

    std::string LogPath() const { return dataFolder.LogPath(); }
    std::vector<progress::Trial> Rows() const { return LoggedRows(LogPath()); }

    CSelfTestResultDlg* Result() const { return window->findChild<CSelfTestResultDlg*>(); }

    PrivateDataFolder dataFolder;
    std::size_t heardUpTo = 0;
};

// Where the answers go: the log, nowhere ("Keep progress" off), or a file that is no log.
enum class Log { Kept, Off, Broken };

struct RunCase {
    const char* name;
    int language;
    Log log;
    const char* menuText;
    const char* title;
    const char* score;
    const char* progressText;
};

class SelfTestRun : public SelfTest, public ::testing::WithParamInterface<RunCase> {};

// Every third answer right, every third a semitone too high, every third far off: 12 + 9 of 36.
// The misses are at sub-step 2, which no question asks, so a chosen tone played would show.
TEST_P(SelfTestRun, KeyAnswersRunToTheResultWithNothingPlayedAfterAnAnswer) {
    const RunCase& run = GetParam();
    languageChoice = run.language;
    const std::string garbage(8192, 'x');
    if (run.log == Log::Off) {
        WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nProgress=off\n");
    } else if (run.log == Log::Broken) {
        ASSERT_TRUE(
            std::filesystem::create_directories(std::filesystem::path(LogPath()).parent_path()));
        std::ofstream(LogPath(), std::ios::binary) << garbage;
    }
    OpenWindow();
    QAction* entry = MenuAction(QString::fromUtf8(run.menuText));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_FALSE(Item<QPushButton>(kIdStartButton)->isEnabled());
    EXPECT_FALSE(Item<QPushButton>(kIdTestButton)->isEnabled());

    std::vector<int> asked;
    for (int question = 0; question < kAssessmentQuestions; ++question) {
        SCOPED_TRACE(question);
        const int target = NextTone();
        ASSERT_GE(target, 0) << "no question's tone";
        asked.push_back(target);
        const int group = ToneGroupOf(target);
        switch (question % 3) {
        case 0:
            // The right group, every other time at another sub-step: the score counts both,
            // the log's `correct` only the very tone.
            AnswerByKeys(question % 2 == 0 ? target : ToneIndex(group, 2));
            break;
        case 1:
            AnswerByKeys(ToneIndex((group + 1) % kToneGroupCount, 2));
            break;
        default:
            AnswerByKeys(ToneIndex((group + 6) % kToneGroupCount, 2));
            // Neither a second answer nor a replay nor Start is heard.
            Press(Qt::Key_R);
            Press(Qt::Key_N);
            AnswerByKeys(target);
            break;
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Result() != nullptr; }, 10000));
    QTest::qWait(50);

    // What was heard: each question's tone once, in turn, with noise between them and nothing
    // else.
    std::vector<int> tones;
    std::vector<int> heard = Heard();
    for (std::size_t at = 0; at < heard.size(); ++at) {
        if (heard[at] != kNoise) {
            tones.push_back(heard[at]);
        } else if (at > 0 && heard[at - 1] != kNoise) {
            tones.push_back(kNoise);
        }
    }
    std::vector<int> expected;
    for (const int target : asked) {
        if (!expected.empty()) {
            expected.push_back(kNoise);
        }
        expected.push_back(target);
    }
    EXPECT_EQ(tones, expected);
    std::array<int, kToneGroupCount> times{};
    for (std::size_t question = 0; question < asked.size(); ++question) {
        ++times[ToneGroupOf(asked[question])];
        EXPECT_EQ(SubStepOf(asked[question]), 1);
        if (question > 0) {
            EXPECT_GE(std::abs(ToneGroupOf(asked[question]) - ToneGroupOf(asked[question - 1])), 4);
        }
    }
    EXPECT_EQ(times, (std::array<int, kToneGroupCount>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));

    CSelfTestResultDlg* result = Result();
    EXPECT_EQ(result->windowTitle(), QString::fromUtf8(run.title));
    EXPECT_EQ(result->ScoreText(), QString::fromUtf8(run.score));
    EXPECT_DOUBLE_EQ(result->ShownResult().score, 21.0);
    EXPECT_EQ(result->ShownResult().exact, 12);
    EXPECT_EQ(result->findChild<QLabel*>(QStringLiteral("score"))->text(), result->ScoreText());
    EXPECT_TRUE(Item<QPushButton>(kIdStartButton)->isEnabled());
    EXPECT_TRUE(Item<QPushButton>(kIdTestButton)->isEnabled());

    // A log that fails is told once, and the test runs to its end all the same.
    const auto logBoxes = std::count_if(boxes.begin(), boxes.end(), [](const QString& box) {
        return box.contains(QStringLiteral("progress log")) ||
               box.contains(QStringLiteral("registo de progresso"));
    });
    EXPECT_EQ(logBoxes, run.log == Log::Broken ? 1 : 0);
    if (run.log == Log::Off) {
        EXPECT_FALSE(std::filesystem::exists(LogPath()));
        return;
    }
    if (run.log == Log::Broken) {
        std::ifstream file(LogPath(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), garbage);
        return;
    }
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kAssessmentQuestions));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row].mode, progress::TrialMode::Assessment);
        EXPECT_EQ(rows[row].session, rows[0].session);
        EXPECT_EQ(rows[row].attempt, 1);
        EXPECT_EQ(rows[row].target, Tone::OfIndex(asked[row]));
        EXPECT_EQ(rows[row].correct, row % 6 == 0);
    }
    const AssessmentResult fromRows = Assess(AnswersOfRows(rows));
    EXPECT_DOUBLE_EQ(fromRows.score, result->ShownResult().score);
    EXPECT_EQ(fromRows.exact, result->ShownResult().exact);
    EXPECT_EQ(fromRows.medianReactionMs, result->ShownResult().medianReactionMs);

    // The Progress window charts it.
    result->close();
    QAction* show = MenuAction(QString::fromUtf8(run.progressText));
    ASSERT_NE(show, nullptr);
    std::vector<KeptAssessment> charted;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        charted = dialog->ShownAssessments();
        dialog->reject();
    });
    show->trigger();
    ASSERT_EQ(charted.size(), 1u);
    EXPECT_EQ(charted[0].session, rows[0].session);
    EXPECT_DOUBLE_EQ(charted[0].result.score, 21.0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SelfTestRun,
    ::testing::Values(RunCase{"English", LangEnglish, Log::Kept, "Short test, 36 tones",
                              "Test yourself: result", "21.00 of 36", "&Progress..."},
                      RunCase{"Portuguese", LangPortuguese, Log::Kept, "Teste curto, 36 tons",
                              "Teste-se: resultado", "21,00 de 36", "&Progresso..."},
                      RunCase{"NotKept", LangEnglish, Log::Off, "Short test, 36 tones",
                              "Test yourself: result", "21.00 of 36", "&Progress..."},
                      RunCase{"BrokenLog", LangEnglish, Log::Broken, "Short test, 36 tones",
                              "Test yourself: result", "21.00 of 36", "&Progress..."}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Escape ends a test at once, the menu entry once confirmed; neither scores it, the window
// stays, and the quiz's answers afterwards are the run's, not the test's.
TEST_F(SelfTest, EscapeOrTheMenuEndsItEarlyWithoutAResult) {
    OpenWindow();
    QAction* entry = MenuAction(QStringLiteral("Short test, 36 tones"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    const int first = NextTone();
    ASSERT_GE(first, 0);
    AnswerByKeys(first);
    ASSERT_GE(NextTone(), 0);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Item<QPushButton>(kIdStartButton)->isEnabled());
    QTest::qWait(50);
    const std::size_t buffers = output->Written().size();
    AnswerByKeys(ToneIndex(0, 1)); // no test, no question: nothing
    QTest::qWait(50);
    EXPECT_EQ(output->Written().size(), buffers);

    std::vector<QString> questions;
    bool confirm = false;
    SetConfirmHandler([&](QStringView text) {
        questions.push_back(text.toString());
        return confirm;
    });
    entry->trigger();
    const int second = NextTone();
    ASSERT_GE(second, 0);
    AnswerByKeys(second);
    ASSERT_GE(NextTone(), 0);
    entry->trigger(); // not confirmed: the test goes on
    EXPECT_FALSE(Item<QPushButton>(kIdStartButton)->isEnabled());
    confirm = true;
    entry->trigger();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(Item<QPushButton>(kIdStartButton)->isEnabled());
    EXPECT_EQ(Result(), nullptr);

    Tick(0);
    drawnValue = 0;
    Click(kIdStartButton);
    ClickFrequency(0);
    // Each test its own session, the quiz the run's.
    const std::vector<progress::Trial> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mode, progress::TrialMode::Assessment);
    EXPECT_EQ(rows[1].mode, progress::TrialMode::Assessment);
    EXPECT_EQ(rows[2].mode, progress::TrialMode::Quiz);
    EXPECT_EQ(std::set<std::int64_t>({rows[0].session, rows[1].session, rows[2].session}).size(),
              3u);
    EXPECT_TRUE(AssessmentsOfRows(rows).empty());
}

// A trainer killed during a test leaves its noise behind: the next start removes it, and leaves
// alone the noise of a trainer still running and every other folder. A run's own noise is made
// where a later start can tell whose it is.
TEST_F(SelfTest, AKilledTrainersNoiseIsRemovedAtStartUp) {
    const std::filesystem::path temp = QDir::tempPath().toStdString();
    const pid_t ended = fork();
    if (ended == 0) {
        _exit(0);
    }
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const auto plant = [&](const std::string& name) {
        const std::filesystem::path folder = temp / name;
        std::filesystem::create_directory(folder);
        std::ofstream(folder / "noise.wav") << "RIFF";
        return folder;
    };
    const auto killed = plant("audelo-noise-" + std::to_string(ended) + "-k1ll3d");
    const auto running = plant("audelo-noise-" + std::to_string(getppid()) + "-runn1n");
    const auto another = plant("audelo-noisy-" + std::to_string(ended) + "-0th3rs");

    OpenWindow();
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running / "noise.wav"));
    EXPECT_TRUE(std::filesystem::exists(another / "noise.wav"));
    std::filesystem::remove_all(running);
    std::filesystem::remove_all(another);

    QAction* entry = MenuAction(QStringLiteral("Short test, 36 tones"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    const int first = NextTone();
    ASSERT_GE(first, 0);
    AnswerByKeys(first);
    const std::string own = "audelo-noise-" + std::to_string(getpid()) + "-";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const auto& entry : std::filesystem::directory_iterator(temp)) {
            if (entry.path().filename().string().starts_with(own) &&
                std::filesystem::exists(entry.path() / "noise.wav")) {
                return true;
            }
        }
        return false;
    }));
}

} // namespace
