// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"
#include "wave/wave_recorder.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// The sound server missing or dying: every operation must return (a hang ends the test at its
// time limit), and the engine must play again once a server is back.
namespace {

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
    CWavePlayer player(MakeDefaultSoundOutput());
    CWaveRecorder recorder(MakeDefaultSoundInput());

    EXPECT_FALSE(player.Open(&reader));
    EXPECT_TRUE(player.Start()) << "the output starts with its first buffer, which never comes";
    EXPECT_FALSE(player.Pause()) << "a device that is not open says so";
    EXPECT_FALSE(player.Restart());
    EXPECT_TRUE(player.Rewind());
    EXPECT_TRUE(player.Close());
    player.Shutdown();

    EXPECT_FALSE(recorder.Open(&recording));
    EXPECT_FALSE(recorder.Start());
    EXPECT_TRUE(recorder.Close());
    recorder.Shutdown();
    recording.Close();
    EXPECT_TRUE(WaveSamples(Path("recording.wav")).empty());
}

TEST_F(ServerFaults, AServerKilledMidSoundLetsCloseReturnAndTheNextSoundPlays) {
    ASSERT_TRUE(server.Start());
    WriteTone("long.wav", 44100 * 5);
    WriteTone("short.wav", 22050);
    {
        CWaveReader reader(Path("long.wav"));
        CHeardSound recording(Path("lost.wav"));
        CWavePlayer player(MakeDefaultSoundOutput());
        CWaveRecorder recorder(MakeDefaultSoundInput());
        ASSERT_TRUE(recorder.Open(&recording));
        ASSERT_TRUE(recorder.Start());
        ASSERT_TRUE(player.Open(&reader));
        ASSERT_TRUE(player.Start());
        // As soon as the sound is heard, while the player still hands the output buffers, so
        // that some of them are written after the server has died.
        ASSERT_TRUE(recording.WaitForFirstSound());

        server.Kill();
        // Time for the client libraries to see the server gone, as they would in use.
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(player.Close());
        EXPECT_TRUE(recorder.Close());
        player.Shutdown();
        recorder.Shutdown();
    }

    ASSERT_TRUE(server.Start());
    const auto tone = StereoTone(22050);
    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());
    CWaveReader reader(Path("short.wav"));
    CWavePlayer player(MakeDefaultSoundOutput());
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(recording.Sound().WaitForSound(tone.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();

    EXPECT_EQ(SoundingFrames(recording.Finish()), tone);
}
