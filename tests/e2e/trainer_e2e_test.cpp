// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_log.h"
#include "platform/sound/default_sound_devices.h"
#include "tests/e2e/x_session.h"
#include "tests/sounds/tone_measure.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

// The real, built trainer in a private X server, playing into a private PulseAudio server whose
// sink's monitor the test records. The test clicks the window as a user would.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kWindowTitle[] = "Audelo v1.0";
constexpr double kTemplateWidth = 665.0; // dialog units
constexpr double kTemplateHeight = 316.0;
constexpr std::chrono::seconds kAppearLimit{30};
constexpr std::uint32_t kRate = 44100;

// Control rectangles of the main window's template, in dialog units.
struct DialogRect {
    double x, y, width, height;
};
constexpr DialogRect kDoCheckbox{309, 26, 24, 10};
constexpr DialogRect kStartButton{11, 18, 50, 14};
constexpr DialogRect kExitButton{608, 293, 50, 16};
constexpr DialogRect kSiSixButton{647, 159, 9, 118};

double CatalogueHertz(int group, int subStep) {
    const double low = 261.63 * std::pow(2.0, group / 12.0);
    const double high = 261.63 * std::pow(2.0, (group + 1) / 12.0);
    return low + (subStep - 1) * (high - low) / 6.0;
}

// Records the sink's monitor through the engine's recorder while the trainer plays.
class CMonitorRecording {
public:
    explicit CMonitorRecording(const std::string& path)
        : m_path(path), m_writer(path, kRate, 16, 1) {}

    bool Start() { return m_recorder.Open(&m_writer) && m_recorder.Start(); }
    std::vector<std::int16_t> Finish() {
        m_recorder.Shutdown();
        m_writer.Close();
        return tone_measure::ReadTone(m_path).samples;
    }

private:
    std::string m_path;
    CWaveWriter m_writer;
    CWaveRecorder m_recorder{MakeDefaultSoundInput()};
};

// A stretch of the recording where one tone dominates.
struct ToneRun {
    bool isChosen = false; // the wrongly chosen frequency rather than the Do group
    double start = 0.0;    // seconds into the recording
    double end = 0.0;
};

// Splits the recording into runs dominated by the Do group or by the chosen frequency, in
// 0.1 s windows every 25 ms; silent windows and runs shorter than 0.2 s are left out. A loaded
// machine can drop out for a moment inside a sound, so neighbouring runs of the same kind are one
// sound: what the test checks is the order in which the sounds came.
std::vector<ToneRun> DominantRuns(const std::vector<std::int16_t>& samples, double chosenHertz) {
    constexpr std::size_t kWindow = kRate / 10;
    constexpr std::size_t kHop = kRate / 40;
    const double doMiddle = (CatalogueHertz(0, 1) + CatalogueHertz(0, 6)) / 2.0;
    std::vector<ToneRun> runs;
    for (std::size_t first = 0; first + kWindow <= samples.size(); first += kHop) {
        double energy = 0.0;
        for (std::size_t n = first; n < first + kWindow; ++n) {
            energy += static_cast<double>(samples[n]) * samples[n];
        }
        const double seconds = static_cast<double>(first) / kRate;
        if (std::sqrt(energy / kWindow) < 200.0) {
            continue;
        }
        const bool chosen =
            tone_measure::WindowedMagnitude(samples, chosenHertz, kRate, first, kWindow) >
            tone_measure::WindowedMagnitude(samples, doMiddle, kRate, first, kWindow);
        if (!runs.empty() && runs.back().isChosen == chosen && seconds - runs.back().end < 0.1) {
            runs.back().end = seconds;
        } else {
            runs.push_back({chosen, seconds, seconds});
        }
    }
    std::erase_if(runs, [](const ToneRun& run) { return run.end - run.start < 0.2; });
    std::vector<ToneRun> sounds;
    for (const ToneRun& run : runs) {
        if (!sounds.empty() && sounds.back().isChosen == run.isChosen) {
            sounds.back().end = run.end;
        } else {
            sounds.push_back(run);
        }
    }
    return sounds;
}

// The tone's fundamental measured as the recording set is tuned: one second from 50 ms after its
// onset, the first sample to reach 1 % of the tone's peak. A sampled note's estimate moves by
// tenths of a hertz with the stretch it is taken over. On a loaded machine the server can play a
// moment of digital silence inside a sound and then go on where the sound stopped, so the sound
// is measured with such gaps taken out: a second across a gap would blur the peak.
double RunFrequency(const std::vector<std::int16_t>& samples, const ToneRun& run, double low,
                    double high) {
    const auto from = static_cast<std::size_t>(std::max(0.0, run.start - 0.1) * kRate);
    const std::size_t to = std::min(samples.size(), from + kRate);
    int peak = 0;
    for (std::size_t n = from; n < to; ++n) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[n])));
    }
    std::size_t onset = from;
    while (onset < to && std::abs(static_cast<int>(samples[onset])) * 100 < peak) {
        ++onset;
    }
    constexpr std::size_t kGap = 32;          // zero samples in a row, which no sounding tone has
    constexpr std::size_t kLead = kRate / 20; // the onset itself is left out
    const std::size_t wanted = kLead + kRate;
    std::vector<std::int16_t> sound;
    std::size_t zeros = 0;
    for (std::size_t n = onset; n < samples.size() && sound.size() < wanted; ++n) {
        zeros = samples[n] == 0 ? zeros + 1 : 0;
        sound.push_back(samples[n]);
        if (zeros == kGap) {
            sound.resize(sound.size() - kGap);
        } else if (zeros > kGap) {
            sound.pop_back();
        }
    }
    return tone_measure::PeakFrequency(sound, kRate, low, high, kLead,
                                       sound.size() - std::min(sound.size(), kLead));
}

class TrainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(AUDELO_PROGRAM)) {
            GTEST_SKIP() << "the trainer program is not built: " << AUDELO_PROGRAM;
        }
        std::string pattern = (fs::temp_directory_path() / "audelo-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "config");
        fs::create_directories(m_folder / "no-machine-settings");

        m_pulse = std::make_unique<CPrivatePulseServer>();
        m_pulse->ApplyToThisProcess();
        ASSERT_TRUE(m_pulse->Start()) << "the private PulseAudio server did not start";
        ASSERT_TRUE(m_x.Start()) << "Xvfb did not start";
        ASSERT_TRUE(m_client.Connect(m_x.DisplayName()));
    }

    void TearDown() override {
        m_trainer.Signal(SIGKILL);
        m_pulse.reset();
        if (!m_folder.empty()) {
            fs::remove_all(m_folder);
        }
    }

    // The user's settings pointing at the piano set made at build time.
    void WriteSetAndSettings() {
        const fs::path sounds = AUDELO_PIANO_SET;
        fs::create_directories(m_folder / "config" / "Corvane");
        std::ofstream(m_folder / "config" / "Corvane" / "Audelo.conf")
            << "[Settings]\nPath=\"" << sounds.string() << "\"\n";
    }

    void Launch() { Launch(m_trainer, "trainer.log"); }
    void Launch(CChildProcess& trainer, const std::string& logName) {
        CChildProcess::Environment environment = m_pulse->Environment();
        environment["DISPLAY"] = m_x.DisplayName();
        environment["QT_QPA_PLATFORM"] = "xcb";
        environment["XDG_CONFIG_HOME"] = (m_folder / "config").string();
        // The machine-wide settings of an installed package must not answer for the test's.
        environment["XDG_CONFIG_DIRS"] = (m_folder / "no-machine-settings").string();
        environment["XDG_DATA_HOME"] = (m_folder / "data").string();
        ASSERT_TRUE(trainer.Spawn({AUDELO_PROGRAM}, environment, (m_folder / logName).string()));
    }

    XTopLevel WaitForMainWindow() {
        const auto window = m_client.WaitForWindow(kWindowTitle, kAppearLimit);
        EXPECT_TRUE(window.has_value()) << "the trainer's window did not appear";
        return window.value_or(XTopLevel{});
    }

    // Clicks a control at a point given as fractions of its template rectangle.
    void ClickControl(const XTopLevel& window, const DialogRect& rect, double alongX = 0.5,
                      double alongY = 0.5) {
        const double x = (rect.x + alongX * rect.width) * window.width / kTemplateWidth;
        const double y = (rect.y + alongY * rect.height) * window.height / kTemplateHeight;
        ASSERT_TRUE(m_client.Click(window, static_cast<int>(std::lround(x)),
                                   static_cast<int>(std::lround(y))));
    }

    void TickDoAndStart(const XTopLevel& window) {
        // The box itself sits at the checkbox's left edge.
        ClickControl(window, kDoCheckbox, 0.15);
        ClickControl(window, kStartButton);
    }

    std::string TrainerLog() const {
        std::ifstream log(m_folder / "trainer.log");
        return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    }

    fs::path m_folder;
    std::unique_ptr<CPrivatePulseServer> m_pulse;
    CPrivateXServer m_x;
    CXClient m_client;
    CChildProcess m_trainer;
};

TEST_F(TrainerTest, StartPlaysTheTickedGroupAndAWrongGuessPlaysTheChoiceThenTheTarget) {
    WriteSetAndSettings();
    CMonitorRecording recording((m_folder / "monitor.wav").string());
    ASSERT_TRUE(recording.Start());
    Launch();
    const XTopLevel window = WaitForMainWindow();
    ASSERT_NE(window.id, 0u);

    TickDoAndStart(window);
    std::this_thread::sleep_for(2500ms);
    ClickControl(window, kSiSixButton);
    std::this_thread::sleep_for(4500ms);

    ClickControl(window, kExitButton);
    EXPECT_EQ(m_trainer.Wait(2s), 0) << "Exit did not end the trainer with status 0 in 2 s\n"
                                     << TrainerLog();
    const std::vector<std::int16_t> monitor = recording.Finish();

    const double chosenHertz = CatalogueHertz(11, 6);
    const std::vector<ToneRun> runs = DominantRuns(monitor, chosenHertz);
    std::ostringstream found;
    for (const ToneRun& run : runs) {
        found << (run.isChosen ? " chosen " : " Do group ") << run.start << "-" << run.end << " s;";
    }
    ASSERT_EQ(runs.size(), 3u) << "expected the target, the chosen frequency, the target again;"
                               << " found:" << found.str();
    EXPECT_FALSE(runs[0].isChosen);
    EXPECT_TRUE(runs[1].isChosen);
    EXPECT_FALSE(runs[2].isChosen);

    // The target is one of the six frequencies of the ticked group, exactly as recorded.
    const double target =
        RunFrequency(monitor, runs[0], CatalogueHertz(0, 1) - 3.0, CatalogueHertz(0, 6) + 3.0);
    double nearest = 1e9;
    for (int subStep = 1; subStep <= 6; ++subStep) {
        nearest = std::min(nearest, std::abs(target - CatalogueHertz(0, subStep)));
    }
    EXPECT_LT(nearest, 0.1) << "the first tone, " << target << " Hz, is not of the Do group";

    EXPECT_NEAR(RunFrequency(monitor, runs[1], chosenHertz - 3.0, chosenHertz + 3.0), chosenHertz,
                0.1);
    const double delay = runs[2].start - runs[1].start;
    EXPECT_GT(delay, 1.3) << "the target came back too soon after the chosen frequency";
    EXPECT_LT(delay, 3.0) << "the target came back too late after the chosen frequency";
    EXPECT_NEAR(RunFrequency(monitor, runs[2], target - 3.0, target + 3.0), target, 0.1)
        << "the tone after the chosen frequency is not the target";
}

TEST_F(TrainerTest, ClosingTheWindowWhileASoundPlaysEndsTheTrainerPromptly) {
    WriteSetAndSettings();
    CMonitorRecording recording((m_folder / "monitor.wav").string());
    ASSERT_TRUE(recording.Start());
    Launch();
    const XTopLevel window = WaitForMainWindow();
    ASSERT_NE(window.id, 0u);

    TickDoAndStart(window);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(m_client.Close(window));
    EXPECT_EQ(m_trainer.Wait(2s), 0) << "closing did not end the trainer with status 0 in 2 s\n"
                                     << TrainerLog();
    const std::vector<std::int16_t> monitor = recording.Finish();
    EXPECT_FALSE(DominantRuns(monitor, CatalogueHertz(11, 6)).empty())
        << "nothing was playing when the window was closed";
}

// Every wrong guess at the open question counts, so after each click the score shows one answer
// more. A click is given time to be handled before the next; the trainer is killed at once
// after the last one, so that answer may be counted or not, but no earlier one may be missing.
// Two trainers run at once on one progress log; each window is raised before it is clicked,
// since both open at the same place.
TEST_F(TrainerTest, TwoTrainersAtOnceBothLog) {
    WriteSetAndSettings();
    CChildProcess second;
    Launch();
    Launch(second, "second.log");
    std::vector<XTopLevel> windows;
    const auto deadline = std::chrono::steady_clock::now() + kAppearLimit;
    while (windows.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        windows.clear();
        for (const XTopLevel& window : m_client.VisibleTopLevels()) {
            if (window.title == kWindowTitle) {
                windows.push_back(window);
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(windows.size(), 2u) << TrainerLog();
    const auto raise = [&](const XTopLevel& window) {
        ASSERT_EQ(CChildProcess::Run({"xdotool", "windowraise", std::to_string(window.id)},
                                     {{"DISPLAY", m_x.DisplayName()}}),
                  0);
        std::this_thread::sleep_for(200ms);
    };
    for (const XTopLevel& window : windows) {
        raise(window);
        TickDoAndStart(window);
    }
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        for (const XTopLevel& window : windows) {
            raise(window);
            ClickControl(window, kSiSixButton);
        }
    }
    std::this_thread::sleep_for(500ms);
    m_trainer.Signal(SIGKILL);
    second.Signal(SIGKILL);

    const std::string path =
        (m_folder / "data" / "Corvane" / "Audelo" / "progress.sqlite").string();
    auto log = progress::TrialLog::Open(path, {.createIfMissing = false});
    ASSERT_TRUE(log) << log.error().cause;
    std::map<std::int64_t, int> answersBySession;
    log.value()->ForEach({}, [&](const progress::Trial& trial) {
        ++answersBySession[trial.session];
        return true;
    });
    ASSERT_EQ(answersBySession.size(), 2u);
    for (const auto& [session, answers] : answersBySession) {
        EXPECT_EQ(answers, kRounds) << "session " << session;
    }
}

TEST_F(TrainerTest, KilledMidSessionLosesNoCountedAnswer) {
    WriteSetAndSettings();
    Launch();
    const XTopLevel window = WaitForMainWindow();
    ASSERT_NE(window.id, 0u);
    TickDoAndStart(window);
    constexpr int kClicks = 6;
    for (int click = 0; click < kClicks; ++click) {
        std::this_thread::sleep_for(400ms);
        ClickControl(window, kSiSixButton);
    }
    m_trainer.Signal(SIGKILL);

    const std::string path =
        (m_folder / "data" / "Corvane" / "Audelo" / "progress.sqlite").string();
    auto log = progress::TrialLog::Open(path, {.createIfMissing = false});
    ASSERT_TRUE(log) << log.error().cause << "\n" << TrainerLog();
    std::vector<progress::Trial> rows;
    log.value()->ForEach({}, [&](const progress::Trial& trial) {
        rows.push_back(trial);
        return true;
    });
    ASSERT_GE(rows.size(), static_cast<std::size_t>(kClicks - 1)) << TrainerLog();
    ASSERT_LE(rows.size(), static_cast<std::size_t>(kClicks));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].answer, ToneOfStem("si6"));
        EXPECT_EQ(rows[row].attempt, static_cast<int>(row) + 1);
        EXPECT_EQ(rows[row].set, "piano");
    }
    log.value().reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string integrity;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &integrity, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(integrity, "ok");
}

// A sound server that stops answering (stopped, as a hung server or a suspended machine is) holds
// the sound thread's calls for good: closing the window still ends the trainer, after its
// bounded wait for the sound.
TEST_F(TrainerTest, ClosingTheWindowWithAFrozenSoundServerEndsTheTrainer) {
    WriteSetAndSettings();
    Launch();
    const XTopLevel window = WaitForMainWindow();
    ASSERT_NE(window.id, 0u);

    TickDoAndStart(window);
    std::this_thread::sleep_for(500ms);
    m_pulse->Freeze();
    ClickControl(window, kStartButton);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(m_client.Close(window));
    const int status = m_trainer.Wait(5s);
    m_pulse->Thaw();
    EXPECT_EQ(status, 0) << "closing did not end the trainer with status 0 in 5 s\n"
                         << TrainerLog();
}

TEST_F(TrainerTest, WithNoSettingsTwoMessageBoxesComeBeforeTheWindow) {
    Launch();
    // A box is counted when one appears where none was or another takes its place; each is
    // answered with Return, as a user presses OK, again every half second while it stays (it may
    // not have the focus yet).
    int boxes = 0;
    unsigned long shownBox = 0;
    auto nextPress = std::chrono::steady_clock::now();
    std::optional<XTopLevel> mainWindow;
    const auto deadline = std::chrono::steady_clock::now() + kAppearLimit * 2;
    while (!mainWindow && std::chrono::steady_clock::now() < deadline) {
        unsigned long boxNow = 0;
        for (const XTopLevel& window : m_client.VisibleTopLevels()) {
            if (window.title == kWindowTitle) {
                mainWindow = window;
            } else {
                boxNow = window.id;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (boxNow != 0 && boxNow != shownBox) {
            ++boxes;
            nextPress = now + 200ms;
        }
        if (boxNow != 0 && now >= nextPress) {
            ASSERT_TRUE(m_client.Key("Return"));
            nextPress = now + 500ms;
        }
        shownBox = boxNow;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(mainWindow.has_value()) << "the window did not appear; boxes seen: " << boxes;
    EXPECT_EQ(boxes, 2);
    ASSERT_TRUE(m_client.Close(*mainWindow));
    EXPECT_EQ(m_trainer.Wait(2s), 0);
}

} // namespace
