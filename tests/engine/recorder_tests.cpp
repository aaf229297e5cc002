// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/memory_stores.h"
#include "tests/support/memory_sound_input.h"
#include "tests/support/wait.h"
#include "wave/wave_recorder.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

// The stores are made by the fixture so that they outlive the recorder, as the owner must
// ensure, even when a test ends early.
struct RecorderFixture : ::testing::Test {
    // The reference stays good when further sinks are added, because a list never moves its
    // elements; the recorder is given this address.
    CMemorySink& Sink(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
        return sinks.emplace_back(rate, bits, channels);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // recorder goes while the device and the stores still exist.
    std::list<CMemorySink> sinks;
    std::list<CMemorySource> sources;
    std::shared_ptr<CMemorySoundInput> device = std::make_shared<CMemorySoundInput>();
    CWaveRecorder recorder{device};
};

// The bytes from `from` up to but not including `to`, which must not lie beyond the end of
// `bytes`.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                std::size_t to) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(to)};
}

} // namespace

// At 800 bytes a second a buffer of 80 bytes holds a tenth of a second. The 1010 bytes fed make
// twelve full buffers, 960 bytes, and 50 bytes in a thirteenth, which reach the sink only through
// the stop.
TEST_F(RecorderFixture, WritesFullBuffersAndThePartOneInOrderWhenStopped) {
    CMemorySink& sink = Sink(800, 8, 1);
    ASSERT_TRUE(recorder.Open(&sink));
    EXPECT_EQ(recorder.BufferSize(), 80u);
    ASSERT_TRUE(recorder.Start());
    EXPECT_TRUE(device->IsStarted());
    EXPECT_TRUE(recorder.Start()) << "a second Start succeeds and does nothing";
    EXPECT_EQ(device->GetCounts().starts, 1);
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));

    // Chunks that end inside a buffer; between them the filler gives the finished buffers
    // back to the device, so recording goes on.
    const auto bytes = CountingBytes(1010);
    // Five chunks of 202 bytes make exactly 1010, so no slice runs past the end. Each fills two
    // buffers and 42 bytes' worth more, well within the eight that the wait makes sure the device
    // holds.
    for (std::size_t from = 0; from < bytes.size(); from += 202) {
        ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
        ASSERT_EQ(device->Capture(Slice(bytes, from, from + 202)), 202u);
    }

    recorder.Stop();
    EXPECT_EQ(sink.Bytes(), bytes);
    EXPECT_EQ(device->HeldCount(), 0u);
}

TEST_F(RecorderFixture, PauseStopsTheInputAndRestartGoesOn) {
    CMemorySink& sink = Sink(800, 8, 1);
    ASSERT_TRUE(recorder.Open(&sink));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    // The first 100 bytes fill one buffer and 20 bytes of the next, so the pause comes with a
    // buffer partly filled. The 50 bytes offered during the pause must not show up between the two
    // slices.
    const auto bytes = CountingBytes(300);
    device->Capture(Slice(bytes, 0, 100));

    ASSERT_TRUE(recorder.Pause());
    EXPECT_FALSE(device->IsStarted());
    EXPECT_EQ(device->Capture(CountingBytes(50)), 0u) << "nothing is recorded while paused";

    ASSERT_TRUE(recorder.Restart());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    device->Capture(Slice(bytes, 100, 300));
    // Parked while the input was held, the workers must be awake again to take the full
    // buffers back and return them to the input.
    EXPECT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    recorder.Stop();
    EXPECT_EQ(sink.Bytes(), bytes);
}

TEST_F(RecorderFixture, RewindEmptiesTheStoreAndRecordsAfresh) {
    CMemorySink& sink = Sink(800, 8, 1);
    ASSERT_TRUE(recorder.Open(&sink));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    // One full buffer and 40 bytes of another: neither may be left in the sink after the rewind,
    // whether written before it or still on the way.
    device->Capture(CountingBytes(120));

    ASSERT_TRUE(recorder.Rewind());
    EXPECT_TRUE(sink.Bytes().empty());

    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    // Less than one buffer, so it is the close that has to bring these bytes to the sink.
    device->Capture(CountingBytes(30));
    recorder.Close();
    EXPECT_EQ(sink.Bytes(), CountingBytes(30));
    EXPECT_FALSE(device->IsOpen());
}

TEST_F(RecorderFixture, AStoreThatOnlyDeliversDropsWhatIsRecorded) {
    CMemorySource& source = sources.emplace_back(CountingBytes(100), 800, 8, 1);
    ASSERT_TRUE(recorder.Open(&source));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(WaitUntil([&] { return device->HeldCount() == 8; }));
    // 500 bytes need seven buffers of 80, so the eight held take them all even if none has come
    // back yet.
    EXPECT_EQ(device->Capture(CountingBytes(500)), 500u);
    EXPECT_TRUE(recorder.Close());
}

TEST_F(RecorderFixture, AnInputThatFailedToOpenLetsEveryOperationFinish) {
    device->FailOpen(SoundResult::BadFormat);
    CMemorySink& sink = Sink(800, 8, 1);
    EXPECT_FALSE(recorder.Open(&sink));
    EXPECT_FALSE(recorder.Start()) << "the input that is not open cannot start";
    EXPECT_TRUE(recorder.Close());
    // Shutdown gives no result to check; that it returns at all, with an input that never opened,
    // is the test.
    recorder.Shutdown();
    EXPECT_TRUE(sink.Bytes().empty());
}
