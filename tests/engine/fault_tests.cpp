#include "pulse_server.h"
#include "tone.h"
#include "wave_player.h"
#include "wave_reader.h"
#include "wave_recorder.h"
#include "wave_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

// The sound server missing or dying: every operation must return, and the engine must play
// again once a server is back. The bounds are generous on purpose: they tell a hang from a
// return, the real figures go to the latency benchmark.
namespace {

constexpr auto kReturnsPromptly = 5s;

std::chrono::milliseconds Timed(const std::function<void()>& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

struct ServerFaults : ::testing::Test {
    ServerFaults() { server.ApplyToThisProcess(); }

    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    void WriteTone(const std::string& name, std::size_t frames) {
        const auto tone = StereoTone(frames);
        CWaveWriter writer(Path(name), 44100, 16, 2);
        const auto length = static_cast<std::uint32_t>(tone.size());
        writer.Write(tone.data(), length);
        writer.Close();
    }

    CPrivatePulseServer server;
};

} // namespace

TEST_F(ServerFaults, WithNoServerOpenFailsAndEveryOperationReturns) {
    WriteTone("tone.wav", 4410);
    CWaveReader reader(Path("tone.wav"));
    CWaveWriter recording(Path("recording.wav"), 44100, 16, 2);
    CWavePlayer player;
    CWaveRecorder recorder;

    const auto elapsed = Timed([&] {
        EXPECT_FALSE(player.Open(&reader));
        EXPECT_TRUE(player.Start());
        EXPECT_TRUE(player.Pause());
        EXPECT_TRUE(player.Restart());
        EXPECT_TRUE(player.Rewind());
        EXPECT_TRUE(player.Close());
        player.Shutdown();

        EXPECT_FALSE(recorder.Open(&recording));
        EXPECT_TRUE(recorder.Start());
        EXPECT_TRUE(recorder.Close());
        recorder.Shutdown();
    });
    EXPECT_LT(elapsed, 2 * kReturnsPromptly);
    recording.Close();
    EXPECT_TRUE(WaveSamples(Path("recording.wav")).empty());
}

TEST_F(ServerFaults, AServerKilledMidSoundLetsCloseReturnAndTheNextSoundPlays) {
    ASSERT_TRUE(server.Start());
    WriteTone("long.wav", 44100 * 5);
    WriteTone("short.wav", 22050);
    {
        CWaveReader reader(Path("long.wav"));
        CWaveWriter recording(Path("lost.wav"), 44100, 16, 2);
        CWavePlayer player;
        CWaveRecorder recorder;
        ASSERT_TRUE(recorder.Open(&recording));
        ASSERT_TRUE(recorder.Start());
        ASSERT_TRUE(player.Open(&reader));
        ASSERT_TRUE(player.Start());
        std::this_thread::sleep_for(500ms);

        server.Kill();
        std::this_thread::sleep_for(200ms);
        const auto playerClose = Timed([&] { EXPECT_TRUE(player.Close()); });
        const auto recorderClose = Timed([&] { EXPECT_TRUE(recorder.Close()); });
        EXPECT_LT(playerClose, kReturnsPromptly);
        EXPECT_LT(recorderClose, kReturnsPromptly);
        std::printf("close after the server died: player %lld ms, recorder %lld ms\n",
                    static_cast<long long>(playerClose.count()),
                    static_cast<long long>(recorderClose.count()));
        player.Shutdown();
        recorder.Shutdown();
    }

    ASSERT_TRUE(server.Start());
    CWaveReader reader(Path("short.wav"));
    CWaveWriter recording(Path("recording.wav"), 44100, 16, 2);
    CWavePlayer player;
    CWaveRecorder recorder;
    ASSERT_TRUE(recorder.Open(&recording));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    std::this_thread::sleep_for(1500ms);
    player.Shutdown();
    recorder.Shutdown();
    recording.Close();

    EXPECT_EQ(SoundingFrames(WaveSamples(Path("recording.wav"))), StereoTone(22050));
}
