// SPDX-License-Identifier: GPL-3.0-or-later
// How a take of audelo-record ends: the tool's own code, run in this process with its sound
// input replaced by one in memory that the test feeds, and stops feeding, when it likes. And how
// the tool sees the process stopped and continued.
#include "tests/support/memory_sound_input.h"
#include "tools/cli/process_stops.h"
#include "tools/cli/stop_signals.h"
#include "tools/record/take_report.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// audelo-record's main, renamed when it is built into this test.
int AudeloRecordMain(int argc, char** argv);

namespace {

// The input the tool opens: MakeDefaultSoundInput below hands it out.
std::shared_ptr<CMemorySoundInput> g_input;

} // namespace

// Stands in for the sound layer's, which this test does not link.
std::shared_ptr<CSoundInput> MakeDefaultSoundInput() {
    return g_input;
}

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Feeds the input, block after block, until `limit` bytes have gone into its buffers (or for
// ever), then stops; notes when the first and the last of them went in.
class CFeeder {
public:
    CFeeder(std::size_t blockBytes, std::uint64_t limit) : m_block(blockBytes, 0), m_limit(limit) {
        m_thread = std::thread([this] { Run(); });
    }
    ~CFeeder() { Stop(); }
    void Stop() {
        m_stop.store(true);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // Once stopped.
    std::uint64_t Fed() const { return m_fed.load(); }
    std::chrono::steady_clock::time_point LastFed() const { return m_lastFed; }

private:
    void Run() {
        while (!m_stop.load() && m_fed.load() < m_limit) {
            const std::size_t taken = g_input->Capture(m_block);
            if (taken == 0) {
                std::this_thread::yield();
                continue;
            }
            m_lastFed = std::chrono::steady_clock::now();
            m_fed.fetch_add(taken);
        }
    }

    std::vector<std::uint8_t> m_block;
    const std::uint64_t m_limit;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_fed{0};
    std::chrono::steady_clock::time_point m_lastFed = std::chrono::steady_clock::now();
    std::thread m_thread;
};

struct RecordEnding : ::testing::Test {
    RecordEnding() { g_input = std::make_shared<CMemorySoundInput>(); }
    ~RecordEnding() override {
        g_input.reset();
        std::filesystem::remove_all(folder);
    }

    // Runs the tool to its end; its status, with what it wrote on standard error in `message`.
    int Record(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "audelo-record");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int status = AudeloRecordMain(static_cast<int>(arguments.size()), argv.data());
        message = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "audelo-record-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    std::string message;
};

} // namespace

// Input that stops coming ends the take three seconds after the last sound, with status 1 and
// a message that says so, long before the take's own time is up. What came is in the file
// under a true header; when nothing came, an existing file is left exactly as it was.
TEST_F(RecordEnding, InputThatStopsEndsTheTakeAfterThreeSeconds) {
    struct Case {
        const char* name;
        std::uint64_t fed; // bytes the input delivers before it stops
    };
    const std::vector<std::uint8_t> old(5000, 0x5A);
    for (const Case& c : {Case{"some sound came", 4 * 1600}, Case{"nothing came", 0}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".wav");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(old.data()),
                   static_cast<std::ptrdiff_t>(old.size()));
        CFeeder feeder(800, c.fed);
        EXPECT_EQ(Record({"--seconds", "600", "--rate", "8000", "--bits", "8", path}), 1);
        const auto ended = std::chrono::steady_clock::now();
        feeder.Stop();
        const std::uint64_t fed = feeder.Fed();
        const auto afterTheLast = ended - feeder.LastFed();
        EXPECT_NE(message.find(path + ": no sound came from the input for 3 s"), std::string::npos)
            << message;
        // The limit only tells three seconds from the thirty that would be far too patient.
        EXPECT_LT(afterTheLast, 20s) << "the take went on long after the input stopped";

        const auto bytes = FileBytes(path);
        if (c.fed == 0) {
            EXPECT_EQ(bytes, old) << "the existing file was touched though no sound came";
        } else {
            ASSERT_EQ(bytes.size(), 44 + fed);
            std::uint32_t dataSize = 0;
            std::memcpy(&dataSize, &bytes[40], 4);
            EXPECT_EQ(dataSize, fed);
        }
    }
}

namespace {

// Whether a process is stopped, from its state in its /proc stat file; only calls a forked
// child of a threaded process may make.
bool IsStopped(const char* statPath) {
    const int file = open(statPath, O_RDONLY);
    if (file < 0) {
        return false;
    }
    char stat[512];
    const ssize_t size = read(file, stat, sizeof stat - 1);
    close(file);
    if (size <= 0) {
        return false;
    }
    stat[size] = '\0';
    // The state follows the command name, which is in parentheses and may hold any byte.
    const char* end = std::strrchr(stat, ')');
    return end != nullptr && end[1] == ' ' && end[2] == 'T';
}

// An input that stops the whole process while it starts, as Ctrl+Z at that moment would, and
// has a child of the process continue it a second after the stop took hold, so that the stop
// surely lasts a second however late either process runs.
class CStoppedWhileStarting : public CMemorySoundInput {
public:
    SoundResult Start() override {
        const pid_t parent = getpid();
        char statPath[64];
        std::snprintf(statPath, sizeof statPath, "/proc/%d/stat", static_cast<int>(parent));
        m_continuer = fork();
        if (m_continuer == 0) {
            const timespec look{0, 1000000};
            while (!IsStopped(statPath)) {
                nanosleep(&look, nullptr);
            }
            const timespec second{1, 0};
            nanosleep(&second, nullptr);
            kill(parent, SIGCONT);
            _exit(0);
        }
        raise(SIGSTOP);
        return CMemorySoundInput::Start();
    }
    pid_t Continuer() const { return m_continuer; }

private:
    pid_t m_continuer = -1;
};

} // namespace

// A stop that comes while the input is starting is a stop all the same: the tool says how long
// it was stopped, and the take lasts its time from when it went on instead of ending at once.
TEST_F(RecordEnding, AStopWhileTheInputStartsIsSeen) {
    // As the tool's main does before any thread is made, so that the feeder thread leaves the
    // continue signal to the tool.
    stop_signals::Handle("audelo-record");
    auto input = std::make_shared<CStoppedWhileStarting>();
    g_input = input;
    CFeeder feeder(800, UINT64_MAX);
    const std::string path = Path("take.wav");
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(Record({"--seconds", "1", "--rate", "8000", "--bits", "8", path}), 0) << message;
    const auto ended = std::chrono::steady_clock::now();
    feeder.Stop();
    ASSERT_GT(input->Continuer(), 0);
    int status = 0;
    EXPECT_EQ(waitpid(input->Continuer(), &status, 0), input->Continuer());
    // The stop lasted at least the continuer's second and at most the whole run; the figure is
    // given to the hundredth.
    const std::string said = path + ": the recording was stopped for ";
    const std::size_t at = message.find(said);
    ASSERT_NE(at, std::string::npos) << message;
    const double seconds = std::strtod(message.c_str() + at + said.size(), nullptr);
    EXPECT_GE(seconds, 1.0) << message;
    const double run = std::chrono::duration<double>(ended - began).count();
    EXPECT_LE(seconds, run + 0.005) << message;
    // The take's second begins after the continue, so the run holds the whole stop and then the
    // whole take; a take timed from before the stop would end at once after it.
    EXPECT_GE(run, seconds - 0.005 + 1.0) << "the take did not last its time after the stop";
}

// A stop is measured from before it to the continue, though the thread that asks was busy all
// the while; a continue that ended no stop is none. A child of the process stops and continues
// it, and notes when it sent each signal.
TEST(ProcessStops, AStopLastsFromBeforeItToTheContinue) {
    struct Case {
        const char* name;
        bool stop;
        std::chrono::milliseconds held;
    };
    stop_signals::Handle("audelo-record");
    for (const Case& c : {Case{"stopped for a second", true, 1000ms},
                          Case{"continued without a stop", false, 0ms}}) {
        SCOPED_TRACE(c.name);
        CProcessStops stops;
        int sent[2];
        ASSERT_EQ(pipe(sent), 0);
        const pid_t child = fork();
        if (child == 0) {
            const std::int64_t stopped = stop_signals::MonotonicNow().count();
            if (c.stop) {
                kill(getppid(), SIGSTOP);
            }
            const auto held = std::chrono::duration_cast<std::chrono::nanoseconds>(c.held);
            const timespec hold{static_cast<time_t>(held.count() / 1000000000),
                                static_cast<long>(held.count() % 1000000000)};
            nanosleep(&hold, nullptr);
            const std::int64_t times[2] = {stopped, stop_signals::MonotonicNow().count()};
            kill(getppid(), SIGCONT);
            const ssize_t ignored = write(sent[1], times, sizeof times);
            static_cast<void>(ignored);
            _exit(0);
        }
        ASSERT_GT(child, 0);
        close(sent[1]);
        std::int64_t times[2] = {};
        EXPECT_EQ(read(sent[0], times, sizeof times), static_cast<ssize_t>(sizeof times));
        close(sent[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        // The continue is handled before the next look.
        std::this_thread::sleep_for(100ms);

        const std::vector<CProcessStops::Stop> seen = stops.Take();
        if (!c.stop) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        ASSERT_EQ(seen.size(), 1U);
        const auto between = std::chrono::nanoseconds(times[1] - times[0]);
        // The stop takes hold a moment after the signal is sent; looks come every few
        // milliseconds, and a busy machine delays one by far less than a second.
        EXPECT_GT(seen[0].length, between - 10ms);
        EXPECT_LT(seen[0].length, between + 1s);
        EXPECT_TRUE(stops.Take().empty()) << "a stop was handed over twice";
    }
}

// A take that reaches the format's limit of 4 GiB of samples stops there and fails: status 1,
// with a message that names the limit. The engine hands the writer a buffer a pass, so a take
// would need minutes to get there; the writer is driven to its limit directly instead.
TEST(RecordTakeReport, TheFourGibibyteLimitFailsTheTake) {
    RecordCommand command;
    command.path = "/dev/null";
    command.rate = 192000;
    command.bits = 32;
    command.channels = 6;
    CWaveWriter writer(command.path, command.rate, command.bits, command.channels);
    const std::vector<std::uint8_t> block(1 << 20, 0);
    const auto length = static_cast<std::uint32_t>(block.size());
    while (writer.WriteFault() == CWaveWriter::Fault::None) {
        writer.Write(block.data(), length);
    }
    writer.Close();

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ReportTakeEnd(command, writer, false), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "audelo-record: /dev/null: the WAV format's limit of 4 GiB of samples is reached: "
              "recording stopped after 932.07 s\n");
}
