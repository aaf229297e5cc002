// SPDX-License-Identifier: GPL-3.0-or-later
// Buffers hold whole frames, so a device that runs short of buffers for a moment never shifts
// the frames after it; and a player with no buffers costs no wakeups.
#include "tests/engine/memory_stores.h"
#include "tests/support/memory_sound_output.h"
#include "tests/support/wait.h"
#include "wave/wave_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct FrameCase {
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint16_t channels;
};

class WholeFrameBuffers : public ::testing::TestWithParam<FrameCase> {};

// The instant device plays each buffer the moment it is written and then holds none: it runs
// short after every buffer, as when a worker is held up. What is heard must still be the
// sound, frame for frame.
TEST_P(WholeFrameBuffers, AStarvedDeviceHearsEveryFrameInPlace) {
    const FrameCase c = GetParam();
    const std::size_t frameBytes = c.bits / 8U * c.channels;
    auto device = std::make_shared<CMemorySoundOutput>(CMemorySoundOutput::Pace::Instant);
    CWavePlayer player(device);
    // Three and a half buffers' worth of whole frames.
    const std::size_t frames = c.rate * 35 / 100;
    CMemorySource store(CountingBytes(frames * frameBytes), c.rate, c.bits, c.channels);

    ASSERT_TRUE(player.Open(&store));
    EXPECT_EQ(player.BufferSize() % frameBytes, 0U) << player.BufferSize() << " bytes";
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->Played().size() == frames * frameBytes; }));
    EXPECT_TRUE(device->Heard() == CountingBytes(frames * frameBytes));
    player.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Formats, WholeFrameBuffers,
                         ::testing::Values(FrameCase{22050, 24, 1}, FrameCase{11025, 16, 2},
                                           FrameCase{44100, 24, 2}, FrameCase{8000, 32, 3},
                                           FrameCase{55, 16, 2}, FrameCase{5, 32, 6}),
                         [](const auto& info) {
                             const FrameCase& c = info.param;
                             return std::to_string(c.rate) + "Hz_" + std::to_string(c.bits) +
                                    "bit_" + std::to_string(c.channels) + "ch";
                         });

// A player whose device refused to open has no buffers: once started its workers park
// instead of looking for work every 20 ms until the next sound.
TEST(PlayerWithoutBuffers, WorkersParkAfterAFailedOpen) {
    for (const bool badFormat : {false, true}) {
        auto device = std::make_shared<CMemorySoundOutput>();
        device->FailOpen(SoundResult::NoDevice);
        CWavePlayer player(device);
        CMemorySource store(CountingBytes(800), badFormat ? 4000000000U : 800, 8, 1);

        EXPECT_FALSE(player.Open(&store));
        ASSERT_TRUE(player.Start());
        EXPECT_TRUE(WaitUntil([&] { return player.WorkersIdle(); })) << badFormat;

        // The next sound still plays.
        device->FailOpen(SoundResult::Ok);
        device->SetPace(CMemorySoundOutput::Pace::Instant);
        CMemorySource next(CountingBytes(160), 800, 8, 1);
        ASSERT_TRUE(player.Open(&next));
        ASSERT_TRUE(player.Start());
        EXPECT_TRUE(WaitUntil([&] { return device->Played() == CountingBytes(160); }));
        player.Shutdown();
    }
}

} // namespace
