// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-play on FLAC files, as the recording sets store them, against a private PulseAudio
// server.
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/child_process.h"
#include "tests/support/flac_writing.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// 16-bit little-endian sample bytes as the signed values libsndfile writes.
std::vector<int> SampleValues(const std::vector<std::uint8_t>& bytes) {
    std::vector<int> values(bytes.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::int16_t value = 0;
        std::memcpy(&value, &bytes[2 * i], 2);
        values[i] = value;
    }
    return values;
}

struct PlayFlac : ::testing::Test {
    PlayFlac() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    CPrivatePulseServer server;
};

} // namespace

// A FLAC file plays its very samples, in turn with WAV files; one that is no FLAC file is named
// with the cause, and the files after it still play.
TEST_F(PlayFlac, AFlacFilePlaysBitExactInTurnWithWavFilesAndABrokenOneIsNamed) {
    const auto low = StereoTone(22050, 330.0);
    const auto high = StereoTone(11025, 660.0);
    const auto last = StereoTone(4410, 550.0);
    {
        CWaveWriter writer(Path("low.wav"), 44100, 16, 2);
        const auto length = static_cast<std::uint32_t>(low.size());
        writer.Write(low.data(), length);
        writer.Close();
    }
    WriteFlac(Path("high.flac"), SampleValues(high), 16, 2, 44100);
    WriteFlac(Path("LAST.FLAC"), SampleValues(last), 16, 2, 44100);
    std::ofstream(Path("bad.flac")) << "not a FLAC file at all";

    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());
    CChildProcess play;
    ASSERT_TRUE(play.Spawn(
        {AUDELO_PLAY, Path("low.wav"), Path("high.flac"), Path("bad.flac"), Path("LAST.FLAC")},
        server.Environment(), Path("play.log")));
    EXPECT_EQ(play.Wait(30s), 1);
    const std::string log = ReadText(Path("play.log"));
    EXPECT_EQ(log.rfind("audelo-play: " + Path("bad.flac") + ": not a FLAC file", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    std::vector<std::uint8_t> all = low;
    all.insert(all.end(), high.begin(), high.end());
    all.insert(all.end(), last.begin(), last.end());
    EXPECT_TRUE(recording.Sound().WaitForSound(all.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    EXPECT_EQ(SoundingFrames(recording.Finish()), all);
}
