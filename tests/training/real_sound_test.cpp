// The trainer window on the real sound path: PortAudio into a private PulseAudio server whose
// null sink's monitor is recorded back, bit for bit.
#include "platform/sound/default_sound_devices.h"
#include "tests/support/pulse_server.h"
#include "tests/training/trainer_window.h"
#include "wave/wave_reader.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// 0.3 s of 16-bit stereo at 44100 Hz, never silent, different for each seed.
std::vector<std::uint8_t> Pattern(int seed) {
    std::vector<std::uint8_t> bytes;
    for (int frame = 0; frame < 13230; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            const int value = 1000 + (frame * (37 + seed) + channel * 4111) % 20000;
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

std::vector<std::uint8_t> ReadSamples(const QString& path) {
    CWaveReader reader(path.toStdString());
    std::vector<std::uint8_t> samples;
    std::uint8_t block[4096];
    for (;;) {
        std::uint32_t length = sizeof block;
        reader.Read(block, length);
        if (length == 0) {
            return samples;
        }
        samples.insert(samples.end(), block, block + length);
    }
}

// Where `part` first occurs in `whole` at or after `from`; whole.size() when it does not.
std::size_t Find(const std::vector<std::uint8_t>& whole, const std::vector<std::uint8_t>& part,
                 std::size_t from) {
    return static_cast<std::size_t>(
        std::search(whole.begin() + static_cast<long>(std::min(from, whole.size())), whole.end(),
                    part.begin(), part.end()) -
        whole.begin());
}

class RealSound : public TrainerWindowTest {
protected:
    // The window plays on the system's default output, here the private server.
    CAurisDlg& OpenRealWindow() {
        window = std::make_unique<CAurisDlg>(QuizEnvironment{
            [this] { return seconds; },
            [this](std::uint32_t) { return drawnValue; },
            QuizEnvironment::System().blockingWait,
        });
        window->Create();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
};

TEST_F(RealSound, WrongGuessSoundsTheChoiceThenTheTarget) {
    const std::vector<std::uint8_t> target = Pattern(1);
    const std::vector<std::uint8_t> chosen = Pattern(2);
    WriteWave(waveDir.filePath(QStringLiteral("do1.wav")), target);
    WriteWave(waveDir.filePath(QStringLiteral("do2.wav")), chosen);
    const QString recordingPath = waveDir.filePath(QStringLiteral("recording.wav"));

    OpenRealWindow();
    Tick(0);
    drawnValue = 0;
    {
        CWaveWriter recording(recordingPath.toStdString(), 44100, 16, 2);
        CWaveRecorder recorder(MakeDefaultSoundInput());
        ASSERT_TRUE(recorder.Open(&recording));
        ASSERT_TRUE(recorder.Start());
        Click(1007);
        QTest::qWait(1000);
        ClickFrequency(1);
        QTest::qWait(1000);
        recorder.Shutdown();
        recording.Close();
    }
    EXPECT_TRUE(boxes.empty());

    const std::vector<std::uint8_t> recorded = ReadSamples(recordingPath);
    const std::size_t first = Find(recorded, target, 0);
    ASSERT_LT(first, recorded.size()) << "the drawn frequency did not sound";
    const std::size_t second = Find(recorded, chosen, first + target.size());
    ASSERT_LT(second, recorded.size()) << "the chosen frequency did not sound after it";
    EXPECT_LT(Find(recorded, target, second + chosen.size()), recorded.size())
        << "the drawn frequency did not sound again";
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
    server.ApplyToThisProcess();
    const std::string configHome = server.Folder() + "/config";
    QDir().mkpath(QString::fromStdString(configHome));
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", configHome.c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PulseServerRunning(server));
    return RUN_ALL_TESTS();
}
