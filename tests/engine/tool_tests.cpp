// SPDX-License-Identifier: GPL-3.0-or-later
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

void Append(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void Append(std::vector<std::uint8_t>& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// A WAV file: RIFF, a fmt chunk of the given tag and sizes followed by `extension` (its size
// counted in the fmt size), a data chunk header claiming `dataSize` bytes, and `samples`.
std::vector<std::uint8_t> WavFile(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                  std::uint16_t bits, const std::vector<std::uint8_t>& extension,
                                  std::uint32_t dataSize,
                                  const std::vector<std::uint8_t>& samples) {
    std::vector<std::uint8_t> bytes;
    Append(bytes, "RIFF");
    Append(bytes, static_cast<std::uint32_t>(36 + extension.size() + samples.size()), 4);
    Append(bytes, "WAVEfmt ");
    Append(bytes, static_cast<std::uint32_t>(16 + extension.size()), 4);
    Append(bytes, tag, 2);
    Append(bytes, channels, 2);
    Append(bytes, rate, 4);
    Append(bytes, rate * (bits / 8) * channels, 4);
    Append(bytes, static_cast<std::uint32_t>(bits / 8 * channels), 2);
    Append(bytes, bits, 2);
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    Append(bytes, "data");
    Append(bytes, dataSize, 4);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

// The extension of an extensible fmt chunk whose subformat is the standard GUID of `tag`.
std::vector<std::uint8_t> ExtensibleSubformat(std::uint16_t tag, std::uint16_t bits) {
    std::vector<std::uint8_t> bytes;
    Append(bytes, 22, 2);
    Append(bytes, bits, 2);
    Append(bytes, 0, 4);
    Append(bytes, tag, 2);
    for (const std::uint8_t byte :
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
        bytes.push_back(byte);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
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

// Played as PCM, any other encoding is noise, loud whatever its level: it never reaches the
// output, and the tool names it.
TEST_F(Tools, PlayRefusesEveryEncodingButIntegerPcmAndNamesIt) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* encoding;
    };
    const std::vector<std::uint8_t> quiet(4000, 0x01);
    const std::vector<Case> cases = {
        {"float.wav", WavFile(3, 1, 44100, 32, {}, 4000, quiet), "IEEE float"},
        {"alaw.wav", WavFile(6, 1, 8000, 8, {0, 0}, 4000, quiet), "A-law"},
        {"extensible.wav", WavFile(0xFFFE, 2, 48000, 32, ExtensibleSubformat(3, 32), 4000, quiet),
         "extensible format, subformat IEEE float"},
    };
    for (const Case& c : cases) {
        WriteBytes(Path(c.name), c.file);
        EXPECT_EQ(CChildProcess::Run({AUDELO_PLAY, Path(c.name)}, server.Environment(), 30s,
                                     Path("play.log")),
                  1)
            << c.name;
        EXPECT_EQ(ReadText(Path("play.log")), "audelo-play: " + Path(c.name) +
                                                  ": the samples are " + c.encoding +
                                                  ", not integer PCM: not played\n");
    }
}

// A header asking for 16,383 channels of 32 bits at 65,537 Hz would need 3.4 GB of buffers; it
// is refused before any is made, so under an address-space limit the tool still reports it
// instead of aborting.
TEST_F(Tools, PlayRefusesAFormatAskingForHugeBuffersUnderAnAddressSpaceLimit) {
#if defined(AUDELO_SANITIZED)
    GTEST_SKIP() << "a sanitizer reserves far more address space than the limit";
#endif
    const std::string path = Path("huge.wav");
    WriteBytes(path, WavFile(1, 16383, 65537, 32, {}, 0xFFFFFF00u, {}));
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30); // sparse: samples of zeros

    EXPECT_EQ(CChildProcess::Run(
                  {"sh", "-c", "ulimit -v 1000000 && exec \"$0\" \"$@\"", AUDELO_PLAY, path},
                  server.Environment(), 30s, Path("play.log")),
              1);
    EXPECT_EQ(ReadText(Path("play.log")),
              "audelo-play: " + path +
                  ": the sound output refuses this format (65537 Hz, 32 bits, 16383 channels): a "
                  "tenth of a second of this format takes 429477068 bytes, more than 524288\n");
}

// Without a usable ALSA configuration PortAudio would abort the process: both tools say there
// is no sound device and fail.
TEST_F(Tools, AMissingOrBrokenAlsaConfigurationMeansNoSoundDevice) {
    WriteTone("tone.wav", StereoTone(4410));
    std::ofstream(Path("empty.conf")) << "\n";
    std::ofstream(Path("broken.conf")) << "pcm.!default { type\n";
    struct Case {
        std::string configuration;
        const char* fault;
    };
    for (const Case& c : {Case{Path("missing.conf"), "defines no sound devices"},
                          Case{Path("empty.conf"), "defines no sound devices"},
                          Case{Path("broken.conf"), "cannot be read"}}) {
        CChildProcess::Environment environment = server.Environment();
        environment["ALSA_CONFIG_PATH"] = c.configuration;
        EXPECT_EQ(
            CChildProcess::Run({AUDELO_PLAY, Path("tone.wav")}, environment, 30s, Path("play.log")),
            1)
            << c.configuration;
        const std::string played = ReadText(Path("play.log"));
        EXPECT_NE(played.find(": no sound output: the ALSA configuration "), std::string::npos)
            << played;
        EXPECT_NE(played.find(c.fault), std::string::npos) << played;

        EXPECT_EQ(CChildProcess::Run({AUDELO_RECORD, "--seconds", "1", Path("out.wav")},
                                     environment, 30s, Path("record.log")),
                  1)
            << c.configuration;
        const std::string recorded = ReadText(Path("record.log"));
        EXPECT_NE(recorded.find("no sound input: the ALSA configuration "), std::string::npos)
            << recorded;
    }
}

// Whatever a terminal or a session sends to end a program ends a recording as Ctrl+C does; a
// recording killed outright still leaves a file whose header counts everything but at most the
// last buffer (a tenth of a second).
TEST_F(Tools, RecordEndedBySignalsKeepsWhatWasRecorded) {
    for (const int signal : {SIGHUP, SIGTERM, SIGQUIT, SIGKILL}) {
        const std::string path = Path("signal" + std::to_string(signal) + ".wav");
        CChildProcess record;
        ASSERT_TRUE(
            record.Spawn({AUDELO_RECORD, "--seconds", "60", "--rate", "8000", "--bits", "8", path},
                         server.Environment(), Path("record.log")));
        ASSERT_TRUE(WaitUntilRecording(path)) << ReadText(Path("record.log"));
        ASSERT_TRUE(WaitUntil([&] { return FileBytes(path).size() > 44 + 2400; }));
        const int status = record.Signal(signal, 30s);

        const auto bytes = FileBytes(path);
        const std::uint32_t dataSize = Field32(bytes, 40);
        EXPECT_EQ(Field32(bytes, 4), 36 + dataSize) << signal;
        if (signal == SIGKILL) {
            EXPECT_GE(dataSize, 2400u);
            EXPECT_LE(bytes.size() - 44 - dataSize, 800u) << "at most the last buffer is lost";
        } else {
            EXPECT_EQ(status, 0) << signal << ReadText(Path("record.log"));
            EXPECT_EQ(dataSize, bytes.size() - 44) << signal;
        }
    }
}

// With no sound server the recording never starts: an existing file stays as it was, byte for
// byte, and the message says there is no input (not that the format is wrong).
TEST_F(Tools, RecordThatCannotStartLeavesAnExistingFileUntouched) {
    const std::vector<std::uint8_t> old(5000, 0x5A);
    WriteBytes(Path("old.wav"), old);
    server.Stop();
    EXPECT_EQ(CChildProcess::Run({AUDELO_RECORD, "--seconds", "2", Path("old.wav")},
                                 server.Environment(), 30s, Path("record.log")),
              1);
    EXPECT_EQ(FileBytes(Path("old.wav")), old);
    EXPECT_NE(ReadText(Path("record.log")).find(Path("old.wav") + ": no sound input"),
              std::string::npos)
        << ReadText(Path("record.log"));
}

// The server dies mid-recording: the tool does not wait out its time but ends within seconds,
// says why, fails, and keeps what it had with a true header.
TEST_F(Tools, RecordWhoseServerDiesEndsSaysWhyAndKeepsTheSound) {
    CChildProcess record;
    ASSERT_TRUE(record.Spawn(
        {AUDELO_RECORD, "--seconds", "600", "--rate", "8000", "--bits", "8", Path("out.wav")},
        server.Environment(), Path("record.log")));
    ASSERT_TRUE(WaitUntilRecording(Path("out.wav"))) << ReadText(Path("record.log"));
    server.Kill();
    EXPECT_EQ(record.Wait(60s), 1);

    const std::string log = ReadText(Path("record.log"));
    EXPECT_NE(log.find("no sound came from the input"), std::string::npos) << log;
    const auto bytes = FileBytes(Path("out.wav"));
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(Field32(bytes, 40), bytes.size() - 44);
}

// A write that fails ends the recording at once with a message naming the cause and the file,
// and the header counts exactly what reached the file.
TEST_F(Tools, RecordThatCannotWriteEndsAtOnceAndSaysWhy) {
    EXPECT_EQ(CChildProcess::Run({AUDELO_RECORD, "--seconds", "60", "/dev/full"},
                                 server.Environment(), 30s, Path("full.log")),
              1);
    EXPECT_NE(ReadText(Path("full.log"))
                  .find("/dev/full: writing failed after 0.00 s of sound: "
                        "No space left on device"),
              std::string::npos)
        << ReadText(Path("full.log"));

    // A file size limit of 50 blocks of 512 bytes: the tool ignores SIGXFSZ, so the write fails.
    const std::string path = Path("limited.wav");
    EXPECT_EQ(CChildProcess::Run({"sh", "-c", "ulimit -f 50 && exec \"$0\" \"$@\"", AUDELO_RECORD,
                                  "--seconds", "60", path},
                                 server.Environment(), 30s, Path("limited.log")),
              1);
    EXPECT_NE(ReadText(Path("limited.log")).find(path + ": writing failed after "),
              std::string::npos)
        << ReadText(Path("limited.log"));
    EXPECT_NE(ReadText(Path("limited.log")).find("File too large"), std::string::npos);
    const auto bytes = FileBytes(path);
    EXPECT_EQ(bytes.size(), 50u * 512);
    EXPECT_EQ(Field32(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(Field32(bytes, 4), bytes.size() - 8);
}
