// SPDX-License-Identifier: GPL-3.0-or-later
// audelo-record and audelo-play against a private PulseAudio server when something around them
// goes wrong: an existing file and no sound yet, a target that cannot be made or cannot be
// positioned, writing held up, the tool stopped and continued, the server frozen.
#include "tests/engine/tone.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "tests/support/wait.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Everything the reader delivers.
std::size_t SampleBytes(const std::string& path) {
    CWaveReader reader(path);
    std::vector<std::uint8_t> block(4096);
    std::size_t total = 0;
    for (;;) {
        auto length = static_cast<std::uint32_t>(block.size());
        reader.Read(block.data(), length);
        if (length == 0) {
            return total;
        }
        total += length;
    }
}

struct ToolFaults : ::testing::Test {
    ToolFaults() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // A test that froze the server lets it go on, whatever failed.
    void TearDown() override { server.Thaw(); }

    std::string Path(const std::string& name) const { return server.Folder() + "/" + name; }

    // Starts audelo-record on out.wav (8000 Hz, 8 bits, mono) and waits until sound comes in.
    ::testing::AssertionResult StartRecording(CChildProcess& record, const char* seconds) {
        const std::string path = Path("out.wav");
        if (!record.Spawn(
                {AUDELO_RECORD, "--seconds", seconds, "--rate", "8000", "--bits", "8", path},
                server.Environment(), Path("record.log"))) {
            return ::testing::AssertionFailure() << "audelo-record did not start";
        }
        const bool recording = WaitUntil([&] {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            return !error && size > 44;
        });
        if (!recording) {
            return ::testing::AssertionFailure() << ReadText(Path("record.log"));
        }
        return ::testing::AssertionSuccess();
    }

    CPrivatePulseServer server;
};

} // namespace

// No sound has come yet (the input is suspended) when the recording is stopped: the existing
// file is not emptied, and the tool says so and fails.
TEST_F(ToolFaults, RecordStoppedBeforeAnySoundLeavesAnExistingFileAsItWas) {
    const auto old = std::vector<std::uint8_t>(5000, 0x5A);
    {
        std::ofstream file(Path("old.wav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(old.data()), 5000);
    }
    ASSERT_EQ(server.RunClient({"pactl", "suspend-sink", "out", "1"}), 0);
    CChildProcess record;
    ASSERT_TRUE(record.Spawn({AUDELO_RECORD, "--seconds", "60", Path("old.wav")},
                             server.Environment(), Path("record.log")));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(record.Signal(SIGINT, 30s), 1) << ReadText(Path("record.log"));
    EXPECT_EQ(FileBytes(Path("old.wav")), old);
    EXPECT_TRUE(Holds(ReadText(Path("record.log")), "the file is left as it was"))
        << ReadText(Path("record.log"));
}

TEST_F(ToolFaults, RecordNamesTheSystemsCauseWhenTheFileCannotBeMade) {
    std::filesystem::create_directory(Path("folder"));
    mkfifo(Path("fifo.wav").c_str(), 0600);
    std::filesystem::create_symlink(Path("absent/target.wav"), Path("link.wav"));
    for (const auto& [target, error] :
         {std::pair{Path("folder"), EISDIR}, std::pair{Path("absent/out.wav"), ENOENT},
          std::pair{Path("fifo.wav"), ENXIO}, std::pair{Path("link.wav"), ENOENT}}) {
        EXPECT_EQ(CChildProcess::Run({AUDELO_RECORD, "--seconds", "1", target},
                                     server.Environment(), 30s, Path("record.log")),
                  1);
        EXPECT_EQ(ReadText(Path("record.log")),
                  "audelo-record: " + target + ": cannot create the file: " + std::strerror(error) +
                      "\n");
    }
}

// The tool writes into a FIFO whose reader stops reading for a while: the writing is held up,
// input is lost, and the tool says how much and where, and fails. What went through the FIFO
// is a streamed WAV file that reads to its end.
TEST_F(ToolFaults, RecordIntoAStalledFifoReportsTheLostInputAndStreamsAWavFile) {
    const std::string fifo = Path("take.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reading = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);

    CChildProcess record;
    ASSERT_TRUE(record.Spawn({AUDELO_RECORD, "--seconds", "5", fifo}, server.Environment(),
                             Path("record.log")));
    std::vector<std::uint8_t> received;
    const auto drain = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        std::uint8_t piece[8192];
        while (std::chrono::steady_clock::now() < until) {
            pollfd ready{reading, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const ssize_t got = ::read(reading, piece, sizeof piece);
            if (got == 0 && !record.Running()) {
                return;
            }
            if (got > 0) {
                received.insert(received.end(), piece, piece + got);
            }
        }
    };
    drain(1500ms);
    std::this_thread::sleep_for(2500ms);
    drain(30s);
    ::close(reading);
    EXPECT_EQ(record.Wait(30s), 1);

    const std::string log = ReadText(Path("record.log"));
    EXPECT_TRUE(Holds(log, "of input lost after ")) << log;
    EXPECT_TRUE(Holds(log, "the writing could not keep up with the input")) << log;
    std::ofstream(Path("streamed.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(received.data()),
               static_cast<std::streamsize>(received.size()));
    ASSERT_GT(received.size(), 44U);
    EXPECT_EQ(SampleBytes(Path("streamed.wav")), received.size() - 44);
}

// Ctrl+Z, then fg: a stopped process is not a dead server. The take goes on for the time
// asked, and the tool says how long it was stopped.
TEST_F(ToolFaults, RecordStoppedAndContinuedGoesOnAndSaysHowLong) {
    CChildProcess record;
    ASSERT_TRUE(StartRecording(record, "3"));
    kill(record.Pid(), SIGSTOP);
    std::this_thread::sleep_for(4s);
    kill(record.Pid(), SIGCONT);
    const int status = record.Wait(30s);

    const std::string log = ReadText(Path("record.log"));
    EXPECT_EQ(status, 0) << log;
    EXPECT_FALSE(Holds(log, "no sound came from the input")) << log;
    EXPECT_FALSE(Holds(log, "of input lost")) << log;
    EXPECT_TRUE(Holds(log, "the recording was stopped for 4.")) << log;
    EXPECT_GE(SampleBytes(Path("out.wav")), 8000U * 2) << log;
}

// A frozen server holds the sound layer's close: the first Ctrl+C asks the tool to finish, the
// second ends it at once, and the file is valid.
TEST_F(ToolFaults, RecordWithAFrozenServerEndsAtTheSecondCtrlC) {
    CChildProcess record;
    ASSERT_TRUE(StartRecording(record, "60"));
    server.Freeze();
    kill(record.Pid(), SIGINT);
    std::this_thread::sleep_for(500ms);
    kill(record.Pid(), SIGINT);
    EXPECT_EQ(record.Wait(3s), 128 + SIGINT) << ReadText(Path("record.log"));
    server.Thaw();

    const auto bytes = FileBytes(Path("out.wav"));
    ASSERT_GT(bytes.size(), 44U);
    EXPECT_EQ(SampleBytes(Path("out.wav")), bytes.size() - 44);
}

// A frozen server while a sound plays: the tool gives up with a message instead of hanging in
// its close.
TEST_F(ToolFaults, PlayWithAFrozenServerEndsWithAMessage) {
    {
        const auto tone = StereoTone(44100 * 10);
        CWaveWriter writer(Path("long.wav"), 44100, 16, 2);
        writer.Write(tone.data(), static_cast<std::uint32_t>(tone.size()));
    }
    CChildProcess play;
    ASSERT_TRUE(
        play.Spawn({AUDELO_PLAY, Path("long.wav")}, server.Environment(), Path("play.log")));
    std::this_thread::sleep_for(1s);
    server.Freeze();
    EXPECT_EQ(play.Wait(60s), 1);
    server.Thaw();
    EXPECT_TRUE(Holds(ReadText(Path("play.log")), "does not answer")) << ReadText(Path("play.log"));
}
