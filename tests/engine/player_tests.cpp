// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/memory_stores.h"
#include "tests/support/late_sound_output.h"
#include "tests/support/memory_sound_output.h"
#include "tests/support/wait.h"
#include "wave/wave_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using Pace = CMemorySoundOutput::Pace;

namespace {

std::vector<std::size_t> BlockSizes(const CMemorySoundOutput& device) {
    std::vector<std::size_t> sizes;
    for (const auto& block : device.Written()) {
        sizes.push_back(block.size());
    }
    return sizes;
}

// The stores are made by the fixture so that they outlive the player, as the owner must
// ensure, even when a test ends early.
struct PlayerFixture : ::testing::Test {
    explicit PlayerFixture(Pace pace = Pace::Manual)
        : device(std::make_shared<CMemorySoundOutput>(pace)), player(device) {}

    CMemorySource& Source(std::vector<std::uint8_t> bytes, std::uint32_t rate, std::uint16_t bits,
                          std::uint16_t channels) {
        return stores.emplace_back(std::move(bytes), rate, bits, channels);
    }

    std::list<CMemorySource> stores;
    std::shared_ptr<CMemorySoundOutput> device;
    CWavePlayer player;
};

struct InstantPlayer : PlayerFixture {
    InstantPlayer() : PlayerFixture(Pace::Instant) {}
};

// A device that hands the buffers a reset cut off back a while later, from its own thread, as
// a real one may.
struct LateHandBackPlayer : ::testing::Test {
    std::shared_ptr<CLateSoundOutput> device = std::make_shared<CLateSoundOutput>(200ms);
    CMemorySource store{CountingBytes(8000), 800, 8, 1};
    std::atomic<int> readsAtFirstWrite{-1};
    CWavePlayer player{device};
};

} // namespace

struct FormatCase {
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint16_t channels;
    std::uint16_t blockAlign;
    std::uint32_t bytesPerSecond;
    std::uint32_t bufferSize;
};

class PlayerFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PlayerFormat, OpenDerivesTheFormatAndTheBufferSize) {
    const FormatCase c = GetParam();
    auto device = std::make_shared<CMemorySoundOutput>();
    CWavePlayer player(device);
    CMemorySource store({}, c.rate, c.bits, c.channels);

    EXPECT_TRUE(player.Open(&store));

    const WaveFormatEx& format = player.Format();
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(format.blockAlign, c.blockAlign);
    EXPECT_EQ(format.avgBytesPerSec, c.bytesPerSecond);
    EXPECT_EQ(player.BufferSize(), c.bufferSize);
    const SoundFormat opened = device->LastFormat();
    EXPECT_EQ(opened.samplesPerSec, c.rate);
    EXPECT_EQ(opened.bitsPerSample, c.bits);
    EXPECT_EQ(opened.channels, c.channels);
}

INSTANTIATE_TEST_SUITE_P(Formats, PlayerFormat,
                         ::testing::Values(FormatCase{800, 8, 1, 1, 800, 80},
                                           FormatCase{800, 16, 2, 4, 3200, 320},
                                           FormatCase{810, 8, 1, 1, 810, 80},
                                           FormatCase{55, 16, 2, 4, 220, 20},
                                           FormatCase{800, 12, 1, 1, 800, 80},
                                           FormatCase{44100, 24, 2, 6, 264600, 26460}),
                         [](const auto& info) {
                             const FormatCase& c = info.param;
                             return std::to_string(c.rate) + "Hz_" + std::to_string(c.bits) +
                                    "bit_" + std::to_string(c.channels) + "ch";
                         });

// Whatever a header says, the buffers stay within a few megabytes: a format that would need
// larger ones is refused before the device is opened or a single buffer is made. A rate times a
// frame size beyond 4 GiB a second must not wrap round to a small size: 65541 Hz of 16383
// channels of 32 bits would wrap to 65516 bytes a second, 2147527748 Hz of 8-bit stereo to
// 88200.
TEST(PlayerBufferBound, FormatsAskingForHugeBuffersAreRefusedBeforeAnythingIsMade) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint16_t channels;
    };
    for (const Case& c :
         {Case{65537, 32, 16383}, Case{384000, 32, 32}, Case{4000000000u, 8, 1},
          Case{8000, 65535, 65535}, Case{65541, 32, 16383}, Case{2147527748u, 8, 2}}) {
        auto device = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
        CWavePlayer player(device);
        CMemorySource store(CountingBytes(100), c.rate, c.bits, c.channels);

        EXPECT_FALSE(player.Open(&store)) << c.rate << " Hz " << c.bits << " bits " << c.channels;
        EXPECT_EQ(player.OpenFailure().result, SoundResult::BadFormat);
        EXPECT_EQ(device->GetCounts().opens, 0);
        EXPECT_TRUE(player.Start());
        EXPECT_TRUE(player.Close());
        EXPECT_EQ(store.Reads(), 0);
    }
    // The largest formats in use still play: 192 kHz, 32 bits, 6 channels.
    auto device = std::make_shared<CMemorySoundOutput>();
    CWavePlayer player(device);
    CMemorySource store({}, 192000, 32, 6);
    EXPECT_TRUE(player.Open(&store));
    EXPECT_LE(player.BufferSize(), CWaveIOBase::kMaxBufferSize);
}

TEST_F(InstantPlayer, PlaysAShortSoundInBufferSizedBlocksThenParksUntilWoken) {
    CMemorySource& store = Source(CountingBytes(280), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());

    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 280; }));
    EXPECT_EQ(BlockSizes(*device), (std::vector<std::size_t>{80, 80, 80, 40}));
    EXPECT_EQ(device->Played(), CountingBytes(280));

    // The store has ended and every buffer is back: the workers park instead of asking it
    // every 20 ms, and Start and Restart on the running player wake them to ask again.
    ASSERT_TRUE(WaitUntil([&] {
        const int reads = store.Reads();
        std::this_thread::sleep_for(100ms);
        return store.Reads() == reads;
    }));
    for (auto wake : {&CWavePlayer::Start, &CWavePlayer::Restart}) {
        const int readsParked = store.Reads();
        ASSERT_TRUE((player.*wake)());
        EXPECT_TRUE(WaitUntil([&] { return store.Reads() > readsParked; }));
    }
}

TEST_F(InstantPlayer, PlaysBlocksThatAreNotWholeFramesAsTheyAre) {
    CMemorySource& store = Source(CountingBytes(50), 55, 16, 2);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());

    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 50; }));
    EXPECT_EQ(BlockSizes(*device), (std::vector<std::size_t>{20, 20, 10}));
    EXPECT_EQ(device->Played(), CountingBytes(50));
}

TEST_F(PlayerFixture, OpenWithoutAStoreOpensNothingAndCannotStart) {
    EXPECT_TRUE(player.Open(nullptr));
    EXPECT_FALSE(player.Start());
    EXPECT_EQ(device->GetCounts().opens, 0);
    EXPECT_FALSE(player.Seek(0, true));
}

TEST_F(PlayerFixture, CloseWithoutAStoreStillClosesTheDevice) {
    EXPECT_TRUE(player.Close());
    EXPECT_EQ(device->GetCounts().closes, 1);
}

TEST_F(InstantPlayer, StartTwicePlaysTheSoundOnce) {
    CMemorySource& store = Source(CountingBytes(800), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(player.Start());

    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 800; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(device->Played(), CountingBytes(800));
}

TEST_F(PlayerFixture, OpeningASecondStoreCutsTheFirstAndReopensWithItsFormat) {
    CMemorySource& first = Source(CountingBytes(8000), 800, 8, 1);
    CMemorySource& second = Source(CountingBytes(3200), 800, 16, 2);
    ASSERT_TRUE(player.Open(&first));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    device->PlayBuffers(2);

    ASSERT_TRUE(player.Open(&second));

    EXPECT_EQ(device->HeldCount(), 0u);
    const auto counts = device->GetCounts();
    EXPECT_EQ(counts.opens, 2);
    EXPECT_EQ(counts.closes, 1);
    EXPECT_GE(counts.resets, 1);
    EXPECT_EQ(device->LastFormat().bitsPerSample, 16);
    EXPECT_EQ(player.BufferSize(), 320u);

    device->ClearRecord();
    device->SetPace(Pace::Instant);
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 3200; }));
    EXPECT_EQ(device->Played(), CountingBytes(3200));
    EXPECT_EQ(BlockSizes(*device), std::vector<std::size_t>(10, 320));
}

TEST_F(InstantPlayer, SeekStopsAndStartResumesFromTheNewPosition) {
    const auto bytes = CountingBytes(1600);
    CMemorySource& store = Source(bytes, 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 1600; }));

    ASSERT_TRUE(player.Seek(100, true));
    device->ClearRecord();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(device->Written().empty()) << "nothing may sound before Start";

    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 1500; }));
    EXPECT_EQ(device->Played(), std::vector<std::uint8_t>(bytes.begin() + 100, bytes.end()));

    EXPECT_TRUE(player.Rewind());
    device->ClearRecord();
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 1600; }));
    EXPECT_EQ(device->Played(), bytes);
}

TEST_F(PlayerFixture, PauseHoldsEveryBufferAndRestartGoesOnWithoutAGap) {
    const auto bytes = CountingBytes(2400);
    CMemorySource& store = Source(bytes, 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() >= 3; }));
    device->PlayBuffers(3);

    ASSERT_TRUE(player.Pause());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }))
        << "the workers keep filling until all eight buffers are with the device";
    EXPECT_EQ(device->PlayBuffers(8), 0u);

    ASSERT_TRUE(player.Restart());
    ASSERT_TRUE(WaitUntil([&] {
        device->PlayBuffers(1);
        return device->Played().size() == bytes.size();
    }));
    EXPECT_EQ(device->Played(), bytes);
}

TEST_F(PlayerFixture, StopBringsEveryBufferBackAndPlaysAgainOnStart) {
    CMemorySource& store = Source(CountingBytes(4000), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));

    player.Stop();
    EXPECT_EQ(device->HeldCount(), 0u);
    EXPECT_TRUE(device->IsOpen());

    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
}

// Buffers still held by the device may neither be refilled nor freed: Stop returns only once
// the device has handed every one back.
TEST_F(LateHandBackPlayer, StopWaitsForTheBuffersTheDeviceStillHolds) {
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));

    player.Stop();
    EXPECT_EQ(device->HeldCount(), 0u);

    ASSERT_TRUE(player.Start());
    EXPECT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
}

// Open reads the first buffers, so that the device is given its first buffer with more ready
// behind it.
TEST_F(LateHandBackPlayer, SeveralBuffersAreFilledBeforeTheFirstReachesTheDevice) {
    device->OnWrite([this](const SoundBuffer&) {
        int none = -1;
        readsAtFirstWrite.compare_exchange_strong(none, store.Reads());
    });
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return readsAtFirstWrite.load() >= 0; }));
    EXPECT_GE(readsAtFirstWrite.load(), 3) << "blocks read from the store when the first buffer "
                                              "was written to the device";
}

// Start waits for nothing: the sound is read when the file is opened, and the feeder's first
// pass hands all of it that is ready to the device together.
TEST_F(PlayerFixture, OpenReadsTheFirstBuffersAndStartHandsThemOverTogether) {
    CMemorySource& store = Source(CountingBytes(8000), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    EXPECT_EQ(store.Reads(), static_cast<int>(CWaveIOBase::kPrimedBuffers));
    EXPECT_TRUE(device->Written().empty());

    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return !device->WriteAllCounts().empty(); }));
    EXPECT_GE(device->WriteAllCounts().front(), CWaveIOBase::kPrimedBuffers);
}

TEST_F(PlayerFixture, AStoreThatNeverDeliversIsAskedAgainOnlyWhenWokenAndNotAfterClose) {
    CMemorySource& store = Source({}, 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());

    ASSERT_TRUE(WaitUntil([&] { return store.Reads() >= 1; }));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return store.Reads() >= 2; }));
    EXPECT_TRUE(device->Written().empty());
    EXPECT_TRUE(player.Close());
    const int readsAfterClose = store.Reads();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(store.Reads(), readsAfterClose);
}

TEST_F(PlayerFixture, ADeviceThatFailedToOpenLetsEveryOperationFinish) {
    device->FailOpen(SoundResult::NoDevice);
    CMemorySource& store = Source(CountingBytes(4000), 800, 8, 1);

    EXPECT_FALSE(player.Open(&store));
    EXPECT_FALSE(player.DeviceOpen());
    EXPECT_EQ(player.OpenFailure().result, SoundResult::NoDevice);
    EXPECT_EQ(player.OpenFailure().detail, "the test device refuses to open");
    EXPECT_TRUE(player.Start()) << "the store stays attached";

    EXPECT_TRUE(player.Seek(0, true));
    EXPECT_EQ(store.Reads(), 0) << "no buffer is made for a device that refused";
    EXPECT_TRUE(player.Start());
    EXPECT_TRUE(player.Close());
    player.Shutdown();
    EXPECT_TRUE(device->Written().empty());
}

TEST_F(PlayerFixture, ADeadDeviceIsClosedAndTheNextSoundPlays) {
    CMemorySource& first = Source(CountingBytes(4000), 800, 8, 1);
    ASSERT_TRUE(player.Open(&first));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    device->Die();

    EXPECT_TRUE(player.Close());
    EXPECT_EQ(device->HeldCount(), 0u);

    CMemorySource& second = Source(CountingBytes(400), 800, 8, 1);
    device->ClearRecord();
    device->SetPace(Pace::Instant);
    ASSERT_TRUE(player.Open(&second));
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == 400; }));
    EXPECT_EQ(device->Played(), CountingBytes(400));
}

TEST_F(InstantPlayer, ShutdownTwiceDoesNothingTheSecondTime) {
    CMemorySource& store = Source(CountingBytes(4000), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());

    player.Shutdown();
    const auto counts = device->GetCounts();
    EXPECT_FALSE(device->IsOpen());
    player.Shutdown();
    EXPECT_EQ(device->GetCounts().closes, counts.closes);
}

// A player shut down by its owner's destruction may still be called on its way out: every
// operation must come back at once, and nothing may open the device again.
TEST_F(InstantPlayer, AfterShutdownOpenFailsAndEveryOtherOperationReturns) {
    CMemorySource& store = Source(CountingBytes(4000), 800, 8, 1);
    ASSERT_TRUE(player.Open(&store));
    ASSERT_TRUE(player.Start());
    player.Shutdown();
    const auto counts = device->GetCounts();

    EXPECT_FALSE(player.Open(&store));
    EXPECT_FALSE(player.Start());
    player.Pause();
    player.Restart();
    player.Stop();
    EXPECT_FALSE(player.Seek(0, true));
    EXPECT_TRUE(player.Close());
    EXPECT_EQ(device->GetCounts().opens, counts.opens);
    EXPECT_FALSE(device->IsOpen());
}

// Its workers were never resumed: a Shutdown that waits for them to park or end hangs here.
// Afterwards the player is shut down like any other.
TEST_F(PlayerFixture, ShutdownOfAPlayerNeverOpenedReturns) {
    player.Shutdown();
    CMemorySource& store = Source(CountingBytes(800), 800, 8, 1);
    EXPECT_FALSE(player.Open(&store));
    EXPECT_EQ(device->GetCounts().opens, 0);
    EXPECT_FALSE(device->IsOpen());
}

// Many quick sounds, as a user clicking fast makes them: every cycle must end, and every
// buffer given to the device must come back.
TEST_F(PlayerFixture, SurvivesManyRapidOpenStartCloseCycles) {
    CMemorySource& store = Source(CountingBytes(2000), 8000, 8, 1);
    for (int cycle = 0; cycle < 300; ++cycle) {
        device->SetPace(cycle % 3 == 0 ? Pace::Instant : Pace::Manual);
        ASSERT_TRUE(store.Seek(0, true));
        ASSERT_TRUE(player.Open(&store));
        ASSERT_TRUE(player.Start());
        if (cycle % 5 == 0) {
            device->PlayBuffers(1);
        }
        ASSERT_TRUE(player.Close());
        ASSERT_EQ(device->HeldCount(), 0u);
    }
    player.Shutdown();
}
