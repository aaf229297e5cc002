#include "pulse_server.h"
#include "tone.h"
#include "wave_player.h"
#include "wave_reader.h"
#include "wave_recorder.h"
#include "wave_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

// Every test here plays through PortAudio into a private PulseAudio server's null sink and
// records its monitor through PortAudio. The server runs for the whole test program.
namespace {

CPrivatePulseServer* g_server = nullptr;

class PulseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_server = std::make_unique<CPrivatePulseServer>();
        m_server->ApplyToThisProcess();
        ASSERT_TRUE(m_server->Start()) << "private PulseAudio server did not start";
        g_server = m_server.get();
    }
    void TearDown() override {
        g_server = nullptr;
        m_server.reset();
    }

private:
    std::unique_ptr<CPrivatePulseServer> m_server;
};

void WriteWave(const std::string& path, const std::vector<std::uint8_t>& samples,
               std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
    CWaveWriter writer(path, rate, bits, channels);
    const auto length = static_cast<std::uint32_t>(samples.size());
    writer.Write(samples.data(), length);
    writer.Close();
}

struct RealPath : ::testing::Test {
    std::string Path(const std::string& name) const { return g_server->Folder() + "/" + name; }
};

} // namespace

TEST_F(RealPath, AToneArrivesAtTheMonitorSampleForSample) {
    const auto tone = StereoTone(44100);
    WriteWave(Path("tone.wav"), tone, 44100, 16, 2);

    CWaveWriter recording(Path("recording.wav"), 44100, 16, 2);
    CWaveRecorder recorder;
    ASSERT_TRUE(recorder.Open(&recording));
    ASSERT_TRUE(recorder.Start());

    CWaveReader reader(Path("tone.wav"));
    CWavePlayer player;
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    std::this_thread::sleep_for(2500ms);
    player.Shutdown();

    recorder.Shutdown();
    recording.Close();

    const auto samples = WaveSamples(Path("recording.wav"));
    const std::size_t start = FirstSoundingFrame(samples);
    ASSERT_LE(start + tone.size(), samples.size()) << "the whole tone must have been recorded";
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), samples.begin() + static_cast<long>(start)));
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<long>(start + tone.size()), samples.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new PulseEnvironment);
    return RUN_ALL_TESTS();
}
