#include "platform/sound/default_sound_devices.h"
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "tests/support/wait.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace std::chrono_literals;

// audelo-play and audelo-record run as programs against a private PulseAudio server.
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::uint32_t Field32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Waits until the WAV file a running audelo-record writes holds samples beyond its header:
// the tool is recording.
bool WaitUntilRecording(const std::string& path) {
    return WaitUntil([&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return !error && size > 44;
    });
}

struct Tools : ::testing::Test {
    Tools() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    void WriteTone(const std::string& name, const std::vector<std::uint8_t>& samples) {
        CWaveWriter writer(Path(name), 44100, 16, 2);
        const auto length = static_cast<std::uint32_t>(samples.size());
        writer.Write(samples.data(), length);
        writer.Close();
    }

    CPrivatePulseServer server;
};

} // namespace

TEST_F(Tools, PlayPlaysEveryGoodFileInTurnAndNamesTheBadOne) {
    const auto low = StereoTone(22050, 330.0);
    const auto high = StereoTone(11025, 660.0);
    WriteTone("low.wav", low);
    WriteTone("high.wav", high);
    std::ofstream(Path("bad.wav")) << "not a wave file";

    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());

    CChildProcess play;
    ASSERT_TRUE(play.Spawn({AUDELO_PLAY, Path("low.wav"), Path("bad.wav"), Path("high.wav")},
                           server.Environment(), Path("play.log")));
    EXPECT_EQ(play.Wait(30s), 1);

    const std::string log = ReadText(Path("play.log"));
    EXPECT_EQ(log,
              "audelo-play: " + Path("bad.wav") + ": cannot be opened, or is not a RIFF file\n");

    // Each file was heard to its end before the tool went on and before it exited.
    std::vector<std::uint8_t> both = low;
    both.insert(both.end(), high.begin(), high.end());
    EXPECT_TRUE(recording.Sound().WaitForSound(both.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    EXPECT_EQ(SoundingFrames(recording.Finish()), both);
}

TEST_F(Tools, PlayWithoutASoundServerFailsOnEveryFileAndEnds) {
    WriteTone("tone.wav", StereoTone(4410));
    server.Stop();
    EXPECT_EQ(CChildProcess::Run({AUDELO_PLAY, Path("tone.wav")}, server.Environment(), 30s,
                                 Path("play.log")),
              1);
    EXPECT_NE(ReadText(Path("play.log")).find(Path("tone.wav")), std::string::npos);
}

TEST_F(Tools, RecordCapturesWhatIsPlayedAndCompletesTheHeader) {
    const auto tone = StereoTone(22050);
    WriteTone("tone.wav", tone);
    CChildProcess record;
    ASSERT_TRUE(record.Spawn({AUDELO_RECORD, Path("out.wav"), "--seconds", "5", "--channels", "2"},
                             server.Environment(), Path("record.log")));
    ASSERT_TRUE(WaitUntilRecording(Path("out.wav"))) << ReadText(Path("record.log"));
    {
        // Played while the tool records, and kept open until it has ended, so that the tone is
        // heard whole within the tool's five seconds however slowly it starts.
        CWaveReader reader(Path("tone.wav"));
        CWavePlayer player(MakeDefaultSoundOutput());
        ASSERT_TRUE(player.Open(&reader));
        ASSERT_TRUE(player.Start());
        EXPECT_EQ(record.Wait(30s), 0) << ReadText(Path("record.log"));
        player.Shutdown();
    }

    const auto bytes = FileBytes(Path("out.wav"));
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(Field32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(Field32(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(Field32(bytes, 24), 44100u);
    EXPECT_EQ(SoundingFrames(WaveSamples(Path("out.wav"))), tone);
}

TEST_F(Tools, RecordInterruptedStillLeavesAValidFile) {
    CChildProcess record;
    ASSERT_TRUE(record.Spawn(
        {AUDELO_RECORD, Path("out.wav"), "--seconds", "60", "--rate", "8000", "--bits", "8"},
        server.Environment(), Path("record.log")));
    ASSERT_TRUE(WaitUntilRecording(Path("out.wav"))) << ReadText(Path("record.log"));
    const auto recordedBefore = FileBytes(Path("out.wav")).size();
    EXPECT_EQ(record.Signal(SIGINT, 30s), 0);

    const auto bytes = FileBytes(Path("out.wav"));
    ASSERT_GE(bytes.size(), recordedBefore)
        << "what was recorded before Ctrl+C must be in the file";
    EXPECT_EQ(Field32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(Field32(bytes, 40), bytes.size() - 44);
}

TEST_F(Tools, BadArgumentsShowTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {AUDELO_RECORD},
        {AUDELO_RECORD, Path("out.wav")},
        {AUDELO_RECORD, Path("out.wav"), "--seconds", "x"},
        {AUDELO_RECORD, Path("out.wav"), "--seconds", "1", "--rate", "0"},
        {AUDELO_RECORD, Path("out.wav"), "--seconds", "1", "--loud"},
        {AUDELO_PLAY},
    };
    for (const auto& argv : cases) {
        EXPECT_EQ(CChildProcess::Run(argv, server.Environment(), 10s), 2) << argv.size();
    }
    EXPECT_EQ(CChildProcess::Run({AUDELO_RECORD, Path("out.wav"), "--seconds", "1", "--bits", "12"},
                                 server.Environment(), 10s),
              1)
        << "a format the input refuses";
}
