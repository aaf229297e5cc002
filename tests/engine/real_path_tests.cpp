// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/pulse_server.h"
#include "wave/wave_player.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

using namespace std::chrono_literals;

// Every test here plays through PortAudio into a private PulseAudio server's null sink and
// records its monitor through PortAudio.
namespace {

void WriteWave(const std::string& path, const std::vector<std::uint8_t>& samples,
               std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
    CWaveWriter writer(path, rate, bits, channels);
    const auto length = static_cast<std::uint32_t>(samples.size());
    writer.Write(samples.data(), length);
    writer.Close();
}

// A source that delivers its first part, then nothing until the test opens the gate, then
// the rest: a store with a temporary gap, which lets the output fall idle in between.
class CGatedSource final : public CWaveDataStore {
public:
    CGatedSource(std::vector<std::uint8_t> bytes, std::size_t gateAt)
        : m_bytes(std::move(bytes)), m_gateAt(gateAt) {}

    void Read(std::uint8_t* block, std::uint32_t& length) override {
        const std::size_t end = m_open.load() ? m_bytes.size() : m_gateAt;
        const std::size_t count = std::min<std::size_t>(length, end - m_position);
        std::copy_n(m_bytes.begin() + static_cast<long>(m_position), count, block);
        m_position += count;
        length = static_cast<std::uint32_t>(count);
    }
    void GetFormat(std::uint32_t& rate, std::uint16_t& bits, std::uint16_t& channels) override {
        rate = 44100;
        bits = 16;
        channels = 2;
    }
    bool Seek(std::int32_t, bool) override { return false; }

    void OpenGate() { m_open.store(true); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_gateAt;
    std::size_t m_position = 0;
    std::atomic<bool> m_open{false};
};

// The server is applied to this process before the sound layer first opens a device.
template <typename Base> struct WithPulseServer : Base {
    WithPulseServer() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()) << "private PulseAudio server"; }
    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    CPrivatePulseServer server;
};

using RealPath = WithPulseServer<::testing::Test>;

} // namespace

TEST_F(RealPath, AToneArrivesAtTheMonitorSampleForSample) {
    const auto tone = StereoTone(44100);
    WriteWave(Path("tone.wav"), tone, 44100, 16, 2);

    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());

    CWaveReader reader(Path("tone.wav"));
    const auto output = MakeDefaultSoundOutput();
    CWavePlayer player(output);
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(recording.Sound().WaitForSound(tone.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();

    // Starving depends on how busy the machine is, not on the code alone: latency_bench counts
    // the underflows. Whatever silence a late buffer put between parts, not a sample is lost.
    EXPECT_EQ(SoundingFrames(recording.Finish()), tone);
}

// -6 dB is the factor 10^(-6/20) = 0.50119, not exactly a half: every sample arrives as the
// stored one times that factor rounded to the nearest, halves away from zero.
TEST_F(RealPath, AFilePlayedSixDecibelsDownArrivesAtHalfAmplitudeEverySampleScaledExactly) {
    const auto tone = StereoTone(44100 / 2);
    WriteWave(Path("tone.wav"), tone, 44100, 16, 2);
    const double factor = std::pow(10.0, -6.0 / 20.0);
    std::vector<std::uint8_t> expected(tone.size());
    for (std::size_t i = 0; i < tone.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(tone[i] | tone[i + 1] << 8);
        const auto scaled = static_cast<std::int16_t>(std::lround(sample * factor));
        expected[i] = static_cast<std::uint8_t>(scaled & 0xFF);
        expected[i + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
    }
    expected = SoundingFrames(expected);

    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());
    CWaveReader reader(Path("tone.wav"));
    CWavePlayer player(MakeDefaultSoundOutput());
    player.SetGainDb(-6.0);
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(recording.Sound().WaitForSound(expected.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();

    const std::vector<std::uint8_t> heard = SoundingFrames(recording.Finish());
    EXPECT_EQ(heard, expected);
    // The loudest left sample: 9000 stored, 4511 heard.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(static_cast<std::int16_t>(heard[0] | heard[1] << 8), 4511);
}

// The second half of the tone is kept back until the pause has been heard, so that the pause
// falls within the sound however late the test sees the sound begin at the monitor.
TEST_F(RealPath, PauseHoldsTheOutputAndRestartGoesOnWithoutLosingASample) {
    const auto tone = StereoTone(44100 * 3);
    CGatedSource source(tone, tone.size() / 2);
    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());

    CWavePlayer player(MakeDefaultSoundOutput());
    ASSERT_TRUE(player.Open(&source));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(recording.Sound().WaitForFirstSound());
    ASSERT_TRUE(player.Pause());
    // Held, the output plays nothing of what comes now.
    source.OpenGate();
    EXPECT_TRUE(recording.Sound().WaitForSilence(44100 / 2));
    EXPECT_LT(recording.Sound().SoundingBytes(), tone.size()) << "the pause held nothing";
    ASSERT_TRUE(player.Restart());
    EXPECT_TRUE(recording.Sound().WaitForSound(tone.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();

    const auto samples = recording.Finish();
    EXPECT_EQ(SoundingFrames(samples), tone);
    EXPECT_GE(LongestInnerSilence(samples), 44100u / 2) << "the pause must be heard";
}

TEST_F(RealPath, AnOutputThatFellIdleStartsAgainWithTheNextData) {
    const auto tone = StereoTone(44100);
    CGatedSource source(tone, tone.size() / 4);
    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());

    CWavePlayer player(MakeDefaultSoundOutput());
    ASSERT_TRUE(player.Open(&source));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(recording.Sound().WaitForSound(tone.size() / 4));
    // Three times the output's idle time before it stops itself.
    ASSERT_TRUE(recording.Sound().WaitForSilence(44100 * 3 / 2));
    source.OpenGate();
    // With the store dry and every buffer back the workers have parked; Start wakes them.
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(recording.Sound().WaitForSound(tone.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();

    EXPECT_EQ(SoundingFrames(recording.Finish()), tone);
}

TEST_F(RealPath, CloseCutsTheSoundOffAndNothingOfItComesLater) {
    // Long enough that Close comes well before its middle.
    const auto tone = StereoTone(44100 * 10);
    WriteWave(Path("tone.wav"), tone, 44100, 16, 2);
    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());

    CWaveReader reader(Path("tone.wav"));
    CWavePlayer player(MakeDefaultSoundOutput());
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(recording.Sound().WaitForFirstSound());
    EXPECT_TRUE(player.Close());
    EXPECT_TRUE(recording.Sound().WaitForSilence(44100));
    player.Shutdown();

    const auto samples = recording.Finish();
    const auto heard = SoundingFrames(samples);
    ASSERT_GT(heard.size(), 0u);
    EXPECT_LT(heard.size(), tone.size() / 2) << "the sound must stop at Close";
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), tone.begin()));
}

// A user clicking fast: every sound cuts the one before it off, as the main window does.
TEST_F(RealPath, ManyRapidSoundsEndWithTheLastOnePlayedWhole) {
    const auto tone = StereoTone(22050);
    WriteWave(Path("tone.wav"), tone, 44100, 16, 2);
    CWavePlayer player(MakeDefaultSoundOutput());
    for (int sound = 0; sound < 100; ++sound) {
        CWaveReader reader(Path("tone.wav"));
        ASSERT_TRUE(player.Open(&reader));
        ASSERT_TRUE(player.Start());
        if (sound % 10 == 0) {
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(player.Close());
    }

    CMonitorRecording recording(Path("recording.wav"));
    ASSERT_TRUE(recording.Start());
    // Anything still sounding from the cycles has ended: only what follows is compared.
    ASSERT_TRUE(recording.Sound().WaitForSilence());
    const std::size_t quietFrom = recording.Sound().Bytes();
    const std::size_t soundBefore = recording.Sound().SoundingBytes();
    CWaveReader reader(Path("tone.wav"));
    ASSERT_TRUE(player.Open(&reader));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(recording.Sound().WaitForSound(soundBefore + tone.size()));
    EXPECT_TRUE(recording.Sound().WaitForSilence());
    player.Shutdown();
    const auto samples = recording.Finish();
    ASSERT_GE(samples.size(), quietFrom);
    const std::vector<std::uint8_t> last(samples.begin() + static_cast<long>(quietFrom),
                                         samples.end());
    EXPECT_EQ(SoundingFrames(last), tone);
}

struct OutputFormatCase {
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint16_t channels;
    bool opens;
};

using RealOutputFormat = WithPulseServer<::testing::TestWithParam<OutputFormatCase>>;

TEST_P(RealOutputFormat, OpensWhatTheDeviceTakesAndRefusesTheRest) {
    const OutputFormatCase c = GetParam();
    const std::uint32_t frameBytes = c.bits / 8 * c.channels;
    const std::vector<std::uint8_t> silence(c.rate / 10 * frameBytes, c.bits == 8 ? 0x80 : 0);
    const std::string path = Path("format.wav");
    WriteWave(path, silence, c.rate, c.bits, c.channels);
    CWaveReader reader(path);
    CWavePlayer player(MakeDefaultSoundOutput());

    EXPECT_EQ(player.Open(&reader), c.opens);
    EXPECT_EQ(player.DeviceOpen(), c.opens);
    EXPECT_TRUE(player.Start());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(player.Close());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RealOutputFormat,
    ::testing::Values(OutputFormatCase{8000, 8, 1, true}, OutputFormatCase{44100, 16, 2, true},
                      OutputFormatCase{48000, 24, 2, true}, OutputFormatCase{22050, 32, 1, true},
                      OutputFormatCase{44100, 16, 6, true}, OutputFormatCase{44100, 12, 1, false},
                      OutputFormatCase{400000, 16, 1, false}),
    [](const auto& info) {
        const OutputFormatCase& c = info.param;
        return std::to_string(c.rate) + "Hz_" + std::to_string(c.bits) + "bit_" +
               std::to_string(c.channels) + "ch";
    });
