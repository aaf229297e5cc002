// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer window on the real sound path: PortAudio into a private PulseAudio server whose
// null sink's monitor is recorded back, bit for bit.
#include "core/progress/trial_log.h"
#include "core/registers.h"
#include "core/tone_vocabulary.h"
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/flac_writing.h"
#include "tests/support/pulse_server.h"
#include "tests/training/trainer_window.h"
#include "wave/wave_writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

std::string ProgressLogPathIn(const QString& dataHome) {
    return dataHome.toStdString() + "/Corvane/Audelo/progress.sqlite";
}
// The private server every test plays into.
CPrivatePulseServer* theServer = nullptr;

// 0.3 s of 16-bit stereo at 44100 Hz, never silent, different for each seed from its first
// frame on.
std::vector<std::uint8_t> Pattern(int seed) {
    std::vector<std::uint8_t> bytes;
    for (int frame = 0; frame < 13230; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            const int value = 1000 + (frame * (37 + seed) + channel * 4111 + seed * 1009) % 20000;
            bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    }
    return bytes;
}

void WriteWave(const QString& path, const std::vector<std::uint8_t>& samples) {
    CWaveWriter writer(path.toStdString(), 44100, 16, 2);
    const auto length = static_cast<std::uint32_t>(samples.size());
    writer.Write(samples.data(), length);
    writer.Close();
}

// The same 16-bit stereo samples stored as FLAC.
void WriteFlacOf(const QString& path, const std::vector<std::uint8_t>& samples) {
    std::vector<int> values;
    for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
        values.push_back(static_cast<std::int16_t>(samples[at] | samples[at + 1] << 8));
    }
    WriteFlac(path.toStdString(), values, 16, 2, 44100);
}

struct NamedSound {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
};

// Which sound, and which frame of it, a recorded frame is; "unknown" for none.
std::string Origin(const std::uint8_t* frame, const std::vector<NamedSound>& sounds) {
    for (const NamedSound& sound : sounds) {
        for (std::size_t at = 0; at + 4 <= sound.bytes->size(); at += 4) {
            if (std::equal(frame, frame + 4, sound.bytes->begin() + static_cast<long>(at))) {
                return std::string(sound.name) + " frame " + std::to_string(at / 4);
            }
        }
    }
    return "unknown";
}

// What a 16-bit stereo recording holds, run by run: where each sounding run starts, how long it
// is, and which frame of which sound it begins and ends with.
std::string Describe(const std::vector<std::uint8_t>& recorded,
                     const std::vector<NamedSound>& sounds) {
    const std::size_t frames = recorded.size() / 4;
    std::string text = std::to_string(frames) + " frames recorded";
    for (std::size_t frame = 0; frame < frames;) {
        if (SilentFrame(&recorded[frame * 4])) {
            ++frame;
            continue;
        }
        const std::size_t first = frame;
        while (frame < frames && !SilentFrame(&recorded[frame * 4])) {
            ++frame;
        }
        text += "; at frame " + std::to_string(first) + ", " + std::to_string(frame - first) +
                " sounding frames, " + Origin(&recorded[first * 4], sounds) + " to " +
                Origin(&recorded[(frame - 1) * 4], sounds);
    }
    return text;
}

class RealSound : public TrainerWindowTest {
protected:
    // The window plays on the system's default output, here the private server. Its wrong-guess
    // pause is the real one; at its end the test waits in addition until `heardBytes` bytes of
    // sound have been heard, so that however slow the machine, the next play cannot cut the
    // sound off.
    CAurisDlg& OpenRealWindow(const CHeardSound& heard, std::size_t heardBytes) {
        window = std::make_unique<CAurisDlg>(QuizEnvironment{
            [this](int poolSize) { return drawnValue % poolSize; },
            [this, &heard, heardBytes](std::chrono::milliseconds pause) {
                heard.WaitForSound(heardBytes);
                waits.push_back(pause);
            },
            [](std::chrono::milliseconds window) { return window; },
        });
        window->Create();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
};

// The monitor is recorded from before the first sound until all three have been heard and the
// output has fallen silent. Silence that a loaded machine lets in between the parts of a sound
// (the output starved for a moment) is no fault of the sequence: the sounding frames are
// compared.
// The target is stored as a WAV file, or as FLAC as the shipped sets are: either way the same
// samples reach the output bit for bit.
TEST_F(RealSound, WrongGuessSoundsTheChoiceThenTheTarget) {
    const std::vector<std::uint8_t> target = Pattern(1);
    const std::vector<std::uint8_t> chosen = Pattern(2);
    for (const bool flac : {false, true}) {
        SCOPED_TRACE(flac ? "target as FLAC" : "target as WAV");
        QFile::remove(waveDir.filePath(QStringLiteral("do1.wav")));
        if (flac) {
            WriteFlacOf(waveDir.filePath(QStringLiteral("do1.flac")), target);
        } else {
            WriteWave(waveDir.filePath(QStringLiteral("do1.wav")), target);
        }
        WriteWave(waveDir.filePath(QStringLiteral("do2.wav")), chosen);
        std::vector<std::uint8_t> expected = target;
        expected.insert(expected.end(), chosen.begin(), chosen.end());
        expected.insert(expected.end(), target.begin(), target.end());

        CMonitorRecording recording(
            waveDir.filePath(QStringLiteral("recording.wav")).toStdString());
        ASSERT_TRUE(recording.Start());
        waits.clear();
        OpenRealWindow(recording.Sound(), target.size() + chosen.size());
        Tick(0);
        drawnValue = 0;
        Click(1007);
        EXPECT_TRUE(recording.Sound().WaitForSound(target.size()));
        ClickFrequency(1);
        ASSERT_TRUE(WaitForPauseEnds());
        EXPECT_TRUE(recording.Sound().WaitForSound(expected.size()));
        EXPECT_TRUE(recording.Sound().WaitForSilence());
        const std::vector<std::uint8_t> recorded = recording.Finish();
        window.reset();

        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(SoundingFrames(recorded) == expected)
            << "heard: " << Describe(recorded, {{"target", &target}, {"chosen", &chosen}});
    }
}

// The reaction time runs from when the question's tone reaches the output, and after a wrong
// guess from when its replay does. The test clicks a known time after the monitor first delivers
// each; the monitor hands sound over a little after the sink played it, so the logged time may
// only be that little longer.
TEST_F(RealSound, ReactionTimeCountsFromTheToneHeard) {
    const std::vector<std::uint8_t> target = Pattern(1);
    const std::vector<std::uint8_t> chosen = Pattern(2);
    WriteWave(waveDir.filePath(QStringLiteral("do1.wav")), target);
    WriteWave(waveDir.filePath(QStringLiteral("do2.wav")), chosen);
    QTemporaryDir data;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

    CMonitorRecording recording(waveDir.filePath(QStringLiteral("recording.wav")).toStdString());
    ASSERT_TRUE(recording.Start());
    OpenRealWindow(recording.Sound(), 0);
    Tick(0);
    drawnValue = 0;
    Click(1007);
    // Heard once more sound than this has come in, then clicked this long after.
    struct Answer {
        std::size_t soundedBefore;
        int toneIndex;
        std::chrono::milliseconds after;
    };
    const Answer answers[] = {{0, 1, std::chrono::milliseconds(700)},
                              {target.size() + chosen.size(), 0, std::chrono::milliseconds(400)}};
    constexpr double kBytesPerMs = 44100.0 * 4 / 1000;
    std::vector<std::int64_t> waited;
    for (const Answer& answer : answers) {
        // The window's events go on meanwhile: its pause after the wrong guess ends on a timer.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return recording.Sound().SoundingBytes() > answer.soundedBefore; }, 20000));
        // The recording comes in blocks: the tone began as much sound ago as has come in since.
        const auto sinceStart = std::chrono::microseconds(static_cast<std::int64_t>(
            1000.0 * static_cast<double>(recording.Sound().SoundingBytes() - answer.soundedBefore) /
            kBytesPerMs));
        const auto heard = std::chrono::steady_clock::now() - sinceStart;
        QTest::qWait(static_cast<int>(answer.after.count()));
        const auto clicked = std::chrono::steady_clock::now();
        ClickFrequency(answer.toneIndex);
        waited.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(clicked - heard).count());
    }
    recording.Finish();
    qputenv("XDG_DATA_HOME", savedDataHome);

    // The log is written on a thread of its own.
    window->SettleRows();
    auto log = progress::TrialLog::Open(ProgressLogPathIn(data.path()), {.createIfMissing = false});
    ASSERT_TRUE(log);
    std::vector<progress::Trial> rows;
    log.value()->ForEach({}, [&](const progress::Trial& trial) {
        rows.push_back(trial);
        return true;
    });
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::int64_t early = waited[row] - rows[row].reactionMs;
        std::printf("answer %zu: clicked %lld ms after the monitor heard the tone; logged "
                    "reaction %lld ms\n",
                    row + 1, static_cast<long long>(waited[row]),
                    static_cast<long long>(rows[row].reactionMs));
        // Never from before the tone could be heard, and at most the monitor's delay after it.
        EXPECT_LE(early, 10);
        EXPECT_GE(early, -80);
    }
    EXPECT_TRUE(boxes.empty());
}

// The frequency of a 16-bit stereo tone's left channel, from its first to its last rising zero
// crossing, each placed between its two samples.
double LeftFrequency(const std::vector<std::uint8_t>& frames) {
    std::vector<double> crossings;
    std::int16_t previous = 0;
    for (std::size_t frame = 0; frame * 4 + 4 <= frames.size(); ++frame) {
        std::int16_t left = 0;
        std::memcpy(&left, &frames[frame * 4], 2);
        if (frame > 0 && previous < 0 && left >= 0) {
            crossings.push_back(static_cast<double>(frame - 1) +
                                static_cast<double>(-previous) / (left - previous));
        }
        previous = left;
    }
    if (crossings.size() < 2) {
        return 0;
    }
    return 44100.0 * static_cast<double>(crossings.size() - 1) /
           (crossings.back() - crossings.front());
}

double CentsApart(double frequency, double reference) {
    return 1200.0 * std::log2(frequency / reference);
}

// With octave 3 chosen, the question sounds from the set's octave 3 at half the catalogue's
// frequency, and a wrong guess's tone in that octave too; the right tone's button answers it,
// and the rows carry the octave and the set's family.
TEST_F(RealSound, AChosenOctaveSoundsAtItsPitchAndIsAnsweredByTheTone) {
    constexpr std::size_t kFrames = 13230;
    const QString octave3 = waveDir.filePath(QString::fromStdString(OctaveFolderName(3)));
    ASSERT_TRUE(QDir().mkpath(octave3));
    for (int index = 0; index < kToneCount; ++index) {
        const Tone tone = Tone::OfIndex(index);
        const double frequency = CatalogueFrequency(tone.group, tone.subStep);
        WriteWave(waveDir.filePath(QString::fromStdString(CatalogueFileName(index))),
                  StereoTone(kFrames, frequency));
        WriteWave(waveDir.filePath(QString::fromStdString(OctaveFileName(3, index))),
                  StereoTone(kFrames, frequency / 2));
    }
    {
        QFile family(waveDir.filePath(QStringLiteral("family.txt")));
        ASSERT_TRUE(family.open(QIODevice::WriteOnly));
        family.write("sine\n");
    }
    WriteSettings("[Settings]\nPath=\"" + waveDir.path().toUtf8() + "\"\nOctaves=3\n");
    QTemporaryDir data;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());

    const int target = ToneIndex(0, 1);
    const int wrong = ToneIndex(9, 1);
    const std::vector<std::uint8_t> question =
        SoundingFrames(StereoTone(kFrames, CatalogueFrequency(0, 1) / 2));
    const std::vector<std::uint8_t> chosen =
        SoundingFrames(StereoTone(kFrames, CatalogueFrequency(9, 1) / 2));
    std::vector<std::uint8_t> expected = question;
    expected.insert(expected.end(), chosen.begin(), chosen.end());
    expected.insert(expected.end(), question.begin(), question.end());

    CMonitorRecording recording(waveDir.filePath(QStringLiteral("recording.wav")).toStdString());
    ASSERT_TRUE(recording.Start());
    OpenRealWindow(recording.Sound(), question.size() + chosen.size());
    Tick(0);
    Tick(9);
    drawnValue = 0;
    Click(1007);
    EXPECT_TRUE(recording.Sound().WaitForSound(question.size()));
    EXPECT_EQ(Status(), QStringLiteral("Guess the frequency: (octave 3)"));
    ClickFrequency(wrong);
    ASSERT_TRUE(WaitForPauseEnds());
    EXPECT_TRUE(recording.Sound().WaitForSound(expected.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    ClickFrequency(target);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Right!"))) << Status().toStdString();
    const std::vector<std::uint8_t> recorded = SoundingFrames(recording.Finish());
    qputenv("XDG_DATA_HOME", savedDataHome);

    ASSERT_EQ(recorded.size(), expected.size());
    EXPECT_TRUE(recorded == expected);
    const auto part = [&](std::size_t from, std::size_t bytes) {
        return std::vector<std::uint8_t>(recorded.begin() + static_cast<long>(from),
                                         recorded.begin() + static_cast<long>(from + bytes));
    };
    EXPECT_NEAR(CentsApart(LeftFrequency(part(0, question.size())), 130.815), 0, 1);
    EXPECT_NEAR(CentsApart(LeftFrequency(part(question.size(), chosen.size())), 220.0), 0, 1);

    window->SettleRows();
    auto log = progress::TrialLog::Open(ProgressLogPathIn(data.path()), {.createIfMissing = false});
    ASSERT_TRUE(log);
    std::vector<progress::Trial> rows;
    log.value()->ForEach({}, [&](const progress::Trial& trial) {
        rows.push_back(trial);
        return true;
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].correct);
    EXPECT_TRUE(rows[1].correct);
    for (const progress::Trial& row : rows) {
        EXPECT_EQ(row.target, Tone::OfIndex(target));
        EXPECT_EQ(row.octave, 3);
        EXPECT_EQ(row.timbre, "sine");
    }
    EXPECT_TRUE(boxes.empty());
}

// Lets a frozen server go on after `limit` unless dismissed first, so that a window that waits
// on the server fails the test instead of hanging it.
class ThawWatchdog {
public:
    explicit ThawWatchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_lock);
              if (!m_changed.wait_for(lock, limit, [this] { return m_dismissed; })) {
                  theServer->Thaw();
              }
          }) {}
    ~ThawWatchdog() {
        {
            std::lock_guard lock(m_lock);
            m_dismissed = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_dismissed = false;
    std::thread m_thread;
};

// A stopped server (a hung one, a suspended machine) holds closing and opening a stream for as
// long as it is stopped. The window hands them to its play thread: it goes on answering while
// the server stays frozen, and it closes within its bound, leaving the play thread behind.
TEST_F(RealSound, AFrozenServerLeavesTheWindowAnsweringAndClosing) {
    WriteWave(waveDir.filePath(QStringLiteral("do1.wav")), Pattern(1));
    WriteWave(waveDir.filePath(QStringLiteral("do2.wav")), Pattern(2));
    CMonitorRecording recording(waveDir.filePath(QStringLiteral("recording.wav")).toStdString());
    ASSERT_TRUE(recording.Start());
    OpenRealWindow(recording.Sound(), 0);
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(recording.Sound().WaitForSound(Pattern(1).size()));
    recording.Finish();

    using Clock = std::chrono::steady_clock;
    constexpr auto kAnswerLimit = std::chrono::seconds(5);
    theServer->Freeze();
    {
        ThawWatchdog watchdog(std::chrono::seconds(20));
        const auto clicked = Clock::now();
        ClickFrequency(1);
        QTest::qWait(500); // the play thread is by now held by the server
        Click(1009);
        EXPECT_EQ(Status(), QStringLiteral("First tick one or more tones under \"Tone Selection\", "
                                           "or turn on \"Course\" under \"Menu\"; then press "
                                           "\"Start\"."));
        EXPECT_LT(Clock::now() - clicked, kAnswerLimit) << "the window waited on the server";

        const auto closing = Clock::now();
        window.reset();
        EXPECT_LT(Clock::now() - closing, kAnswerLimit) << "closing waited on the server";
    }
    theServer->Thaw();
    EXPECT_TRUE(boxes.empty());
}

// The server runs while the tests run (not while they are only listed).
class PulseServerRunning : public ::testing::Environment {
public:
    explicit PulseServerRunning(CPrivatePulseServer& server) : m_server(server) {}
    void SetUp() override { ASSERT_TRUE(m_server.Start()) << "private PulseAudio did not start"; }
    void TearDown() override { m_server.Stop(); }

private:
    CPrivatePulseServer& m_server;
};

} // namespace

// The server's variables (its runtime folder among them) are in place before Qt or the sound
// layer starts; the settings folders are private too.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CPrivatePulseServer server;
    theServer = &server;
    server.ApplyToThisProcess();
    const std::string configHome = server.Folder() + "/config";
    QDir().mkpath(QString::fromStdString(configHome));
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", configHome.c_str(), 1);
    setenv("XDG_DATA_HOME", (server.Folder() + "/data").c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PulseServerRunning(server));
    return RUN_ALL_TESTS();
}
