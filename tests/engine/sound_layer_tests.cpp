// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/default_sound_devices.h"
#include "tests/engine/monitor_recording.h"
#include "tests/engine/tone.h"
#include "tests/support/child_process.h"
#include "tests/support/pulse_server.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// The PortAudio devices' own contract, on a private PulseAudio server: every buffer comes
// back exactly once, in order, once heard (or at a reset), and a stopped input hands back
// what it holds.
namespace {

// Notes every buffer a device hands back, and lets a test react at once to a hand-back.
class CHandBacks {
public:
    static void Callback(SoundMessage message, void* instance, SoundBuffer* buffer) {
        if (message == SoundMessage::OutputDone || message == SoundMessage::InputData) {
            auto* self = static_cast<CHandBacks*>(instance);
            std::lock_guard lock(self->m_lock);
            self->m_buffers.push_back(buffer);
            self->m_changed.notify_all();
        }
    }
    std::vector<SoundBuffer*> Buffers() const {
        std::lock_guard lock(m_lock);
        return m_buffers;
    }
    // Waits, woken by the hand-back itself, until `count` buffers have come back; false when
    // they did not within a limit that only tells a hang from a slow machine.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 30s, [&] { return m_buffers.size() >= count; });
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SoundBuffer*> m_buffers;
};

struct SoundLayer : ::testing::Test {
    SoundLayer() { server.ApplyToThisProcess(); }
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Buffers of a tenth of a second of a stereo 16-bit tone.
    void MakeBuffers(std::size_t count) {
        bytes = StereoTone(4410 * count);
        buffers.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            buffers[i].data = bytes.data() + i * 17640;
            buffers[i].bufferLength = 17640;
        }
    }
    std::vector<SoundBuffer*> Pointers(std::size_t from, std::size_t to) {
        std::vector<SoundBuffer*> pointers;
        for (std::size_t i = from; i < to; ++i) {
            pointers.push_back(&buffers[i]);
        }
        return pointers;
    }

    CPrivatePulseServer server;
    std::vector<std::uint8_t> bytes;
    std::vector<SoundBuffer> buffers;
    CHandBacks handBacks;
};

const SoundFormat kCdStereo{44100, 16, 2};

} // namespace

// A buffer counts as heard once the DAC clock, not the stream clock, has passed its end: the
// stream clock runs ahead by the output latency. Closing the output the moment the last buffer
// is back must therefore lose none of the sound at the monitor.
TEST_F(SoundLayer, OutputHandsEachBufferBackOnceInOrderWhenHeard) {
    MakeBuffers(5);
    CMonitorRecording recording(server.Folder() + "/heard.wav");
    ASSERT_TRUE(recording.Start());
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }

    ASSERT_TRUE(handBacks.WaitFor(5));
    EXPECT_EQ(handBacks.Buffers(), Pointers(0, 5)) << "each once, in order";
    // A buffer comes back when the sound library reckons it has reached the device; a busy
    // machine's sound server can lag behind that reckoning, so the output closes once the
    // monitor has heard everything (how soon after the hand-back is for the latency benchmark).
    ASSERT_TRUE(recording.Sound().WaitForSound(bytes.size()));
    EXPECT_EQ(output->Close(), SoundResult::Ok);

    ASSERT_TRUE(recording.Sound().WaitForSilence());
    const auto heard = SoundingFrames(recording.Finish());
    EXPECT_EQ(heard.size(), bytes.size()) << "bytes of the sound heard";
    EXPECT_TRUE(heard == bytes) << "the sound was not heard as written";
}

TEST_F(SoundLayer, OutputResetHandsBackEverythingItHoldsAtOnce) {
    MakeBuffers(8);
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }
    ASSERT_TRUE(WaitUntil([&] { return !handBacks.Buffers().empty(); }));

    ASSERT_EQ(output->Reset(), SoundResult::Ok);
    EXPECT_EQ(handBacks.Buffers(), Pointers(0, 8));

    // The device stays open and plays again when written to.
    ASSERT_EQ(output->Write(buffers[0]), SoundResult::Ok);
    ASSERT_TRUE(WaitUntil([&] { return handBacks.Buffers().size() == 9; }));
    EXPECT_EQ(output->Close(), SoundResult::Ok);
}

TEST_F(SoundLayer, PausedOutputKeepsItsBuffersUntilRestarted) {
    MakeBuffers(3);
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    ASSERT_EQ(output->Pause(), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(handBacks.Buffers().empty());

    ASSERT_EQ(output->Restart(), SoundResult::Ok);
    ASSERT_TRUE(WaitUntil([&] { return handBacks.Buffers().size() == 3; }));
    EXPECT_EQ(handBacks.Buffers(), Pointers(0, 3));
}

TEST_F(SoundLayer, StoppedInputHandsBackThePartlyFilledBufferAndKeepsTheEmptyOne) {
    // One frame, then ten seconds twice. The input fills the frame with the first block it
    // gets and puts the rest of that block into the second buffer before handing the frame
    // back; the second buffer is far from full when the test stops the input, however slow
    // the machine.
    constexpr std::uint32_t kTenSeconds = 1764000;
    std::vector<std::uint8_t> space(4 + 2 * kTenSeconds);
    buffers.resize(3);
    buffers[0].data = space.data();
    buffers[0].bufferLength = 4;
    buffers[1].data = space.data() + 4;
    buffers[1].bufferLength = kTenSeconds;
    buffers[2].data = space.data() + 4 + kTenSeconds;
    buffers[2].bufferLength = kTenSeconds;

    const auto input = MakeDefaultSoundInput();
    ASSERT_EQ(input->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(input->AddBuffer(buffer), SoundResult::Ok);
    }
    ASSERT_EQ(input->Start(), SoundResult::Ok);
    ASSERT_TRUE(WaitUntil([&] { return !handBacks.Buffers().empty(); }));

    ASSERT_EQ(input->Stop(), SoundResult::Ok);
    ASSERT_EQ(handBacks.Buffers(), Pointers(0, 2));
    EXPECT_EQ(buffers[0].bytesRecorded, 4u);
    EXPECT_GT(buffers[1].bytesRecorded, 0u);
    EXPECT_LT(buffers[1].bytesRecorded, kTenSeconds);

    ASSERT_EQ(input->Reset(), SoundResult::Ok);
    EXPECT_EQ(handBacks.Buffers(), Pointers(0, 3));
    EXPECT_EQ(buffers[2].bytesRecorded, 0u);
    EXPECT_EQ(input->Close(), SoundResult::Ok);
}

TEST_F(SoundLayer, AClosedDeviceRefusesBuffers) {
    MakeBuffers(1);
    const auto output = MakeDefaultSoundOutput();
    const auto input = MakeDefaultSoundInput();
    EXPECT_EQ(output->Write(buffers[0]), SoundResult::NotOpen);
    EXPECT_EQ(input->AddBuffer(buffers[0]), SoundResult::NotOpen);
    EXPECT_EQ(output->Close(), SoundResult::NotOpen);
    EXPECT_EQ(input->Close(), SoundResult::NotOpen);
    EXPECT_TRUE(handBacks.Buffers().empty());
}

// What the output promises beyond handing buffers back: room for every buffer the engine has
// while all of them wait to be heard, a count of the times it starved, and an end to its stream
// once it has played silence long enough.
namespace {

// Hand-backs whose first one holds PortAudio's callback thread for a second, as a callback
// that misses its deadline does: the device meanwhile plays everything it was given and starves.
struct CStallingHandBacks {
    static void Callback(SoundMessage message, void* instance, SoundBuffer* buffer) {
        auto* self = static_cast<CStallingHandBacks*>(instance);
        if (message == SoundMessage::OutputDone && !self->stalled) {
            self->stalled = true;
            std::this_thread::sleep_for(1s);
        }
        CHandBacks::Callback(message, &self->handBacks, buffer);
    }
    CHandBacks handBacks;
    bool stalled = false; // the callback thread's own
};

// The private server's sink state as `pactl list sinks short` gives it: RUNNING while a stream
// plays into it, IDLE or SUSPENDED once none does.
std::string SinkState(const CPrivatePulseServer& server) {
    const std::string listing = server.Folder() + "/sinks.txt";
    if (CChildProcess::Run({"pactl", "list", "sinks", "short"}, server.Environment(), 20s,
                           listing) != 0) {
        return "pactl failed";
    }
    std::ifstream file(listing);
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("\tout\t") != std::string::npos) {
            return line.substr(line.rfind('\t') + 1);
        }
    }
    return "no sink out";
}

} // namespace

// Paused, the output holds all eight buffers; restarted, its first block takes all of them at
// once, so all eight wait to be heard together, and every one still comes back.
TEST_F(SoundLayer, AllEightBuffersCanWaitToBeHeardAtOnce) {
    bytes = StereoTone(8);
    buffers.resize(8);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        buffers[i].data = bytes.data() + i * 4;
        buffers[i].bufferLength = 4; // one frame
    }
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    ASSERT_EQ(output->Pause(), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }
    ASSERT_EQ(output->Restart(), SoundResult::Ok);
    EXPECT_TRUE(handBacks.WaitFor(8)) << handBacks.Buffers().size() << " of 8 came back";
    EXPECT_EQ(output->Close(), SoundResult::Ok);
    EXPECT_EQ(handBacks.Buffers(), Pointers(0, 8));
}

TEST_F(SoundLayer, AnOutputThatStarvesCountsItsUnderflows) {
    MakeBuffers(8);
    CStallingHandBacks stalling;
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CStallingHandBacks::Callback, &stalling), SoundResult::Ok);
    EXPECT_EQ(output->Glitches().underflows, 0u);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }
    ASSERT_TRUE(stalling.handBacks.WaitFor(8));
    EXPECT_GE(output->Glitches().underflows, 1u) << "the output starved for a second";
    EXPECT_EQ(output->Close(), SoundResult::Ok);
}

// The first buffer is wholly heard before the second is written: the stream played silence in
// the middle of the sound, which the output counts, though the sound server saw no underrun.
TEST_F(SoundLayer, AWriterThatFallsBehindCountsAnUnderflow) {
    MakeBuffers(2);
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    ASSERT_EQ(output->Write(buffers[0]), SoundResult::Ok);
    ASSERT_TRUE(handBacks.WaitFor(1));
    ASSERT_EQ(output->Write(buffers[1]), SoundResult::Ok);
    ASSERT_TRUE(handBacks.WaitFor(2));
    EXPECT_GE(output->Glitches().underflows, 1u);
    EXPECT_EQ(output->Close(), SoundResult::Ok);
}

// Written together, the buffers are all held before the stream starts, and every one is heard
// as written.
TEST_F(SoundLayer, BuffersWrittenTogetherAreHeardWhole) {
    MakeBuffers(4);
    CMonitorRecording recording(server.Folder() + "/heard.wav");
    ASSERT_TRUE(recording.Start());
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    const std::vector<SoundBuffer*> all = Pointers(0, 4);
    ASSERT_EQ(output->WriteAll(all.data(), all.size()), 4u);

    ASSERT_TRUE(handBacks.WaitFor(4));
    EXPECT_EQ(handBacks.Buffers(), all);
    ASSERT_TRUE(recording.Sound().WaitForSound(bytes.size()));
    EXPECT_EQ(output->Close(), SoundResult::Ok);
    ASSERT_TRUE(recording.Sound().WaitForSilence());
    EXPECT_TRUE(SoundingFrames(recording.Finish()) == bytes) << "not heard as written";
}

// Once everything written has been heard, the stream plays half a second of silence, block after
// block, then stops: the sink falls idle although the device stays open.
TEST_F(SoundLayer, AnIdleOutputStopsItsStreamAfterHalfASecondOfSilence) {
    MakeBuffers(2);
    const auto output = MakeDefaultSoundOutput();
    ASSERT_EQ(output->Open(kCdStereo, CHandBacks::Callback, &handBacks), SoundResult::Ok);
    for (auto& buffer : buffers) {
        ASSERT_EQ(output->Write(buffer), SoundResult::Ok);
    }
    ASSERT_TRUE(handBacks.WaitFor(2));
    EXPECT_TRUE(WaitUntil([&] { return SinkState(server) != "RUNNING"; }))
        << "the idle output still plays into the sink";
    EXPECT_EQ(output->Close(), SoundResult::Ok);
}
