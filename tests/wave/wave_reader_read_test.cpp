// SPDX-License-Identifier: GPL-3.0-or-later
// Delivering sample bytes block by block, moving with Seek, and Close.
#include "tests/wave/wav_fixture.h"
#include "wave/wave_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <variant>

namespace {

using namespace wavtest;

// CWaveReader is driven through sequences of Read, Seek and Close on files with known sample
// bytes. Positions are not queried: a test drains the reader and compares the result with the
// matching tail of the samples, whose pattern reveals a wrong offset. BlocksCase rows vary the
// declared data size, the bytes really present and the block capacity, while SeekCase rows list
// steps and the position they should lead to. The last two tests cover seeking after a file that
// ended early, and a closed reader.
const Bytes kSamples = Samples(700);

// The declared size goes into the chunk header, and bytesPresent decides how much follows it; the
// smaller of the two limits delivery. There is one Read per entry in lengths, and the zeros at the
// end check that reading on after the end keeps giving nothing.
struct BlocksCase {
    const char* name;
    std::uint32_t dataSize;
    std::size_t bytesPresent;
    std::uint32_t capacity;
    std::vector<std::uint32_t> lengths;
};

void PrintTo(const BlocksCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(ReaderBlocks, DeliverAtMostWhatIsLeft) {
    const BlocksCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("blocks.wav");
    const Bytes samples = Samples(c.bytesPresent);
    WriteFile(path, Riff(Cat({Fmt(1, 8000, 8), ChunkWithSize("data", c.dataSize, samples)})));
    CWaveReader reader(path);

    Bytes delivered;
    std::vector<std::uint32_t> lengths;
    // The 16 extra bytes hold a marker just past the capacity. They also keep block[c.capacity]
    // valid, even for a capacity of 0.
    Bytes block(c.capacity + 16, 0xEE);
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
        std::uint32_t length = c.capacity;
        reader.Read(block.data(), length);
        lengths.push_back(length);
        delivered.insert(delivered.end(), block.begin(), block.begin() + length);
    }
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(delivered, Bytes(samples.begin(), samples.begin() + delivered.size()));
    EXPECT_EQ(block[c.capacity], 0xEE) << "wrote past the block's capacity";
}

// With 700 bytes declared, 500 present and blocks of 300, the reads give 300, 200, 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderBlocks,
    testing::Values(BlocksCase{"exact", 700, 700, 300, {300, 300, 100, 0, 0}},
                    BlocksCase{"empty", 0, 0, 300, {0, 0}},
                    BlocksCase{"bytes after the data are not delivered", 250, 700, 300, {250, 0}},
                    BlocksCase{"file shorter than the data size", 700, 500, 300, {300, 200, 0, 0}},
                    BlocksCase{"zero capacity", 700, 700, 0, {0, 0}},
                    BlocksCase{"one block holds it all", 700, 700, 4096, {700, 0}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // Only spaces are replaced, so a row's name must have no other punctuation.
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

// A step of a seek scenario: read this many bytes, or seek.
struct ReadStep {
    std::uint32_t capacity;
};
// The offset counts from the first sample byte, or from the current position if fromStart is
// false. From the start, a negative offset stands for the end; otherwise targets outside the data
// stop at its nearest edge.
struct SeekStep {
    std::int32_t offset;
    bool fromStart;
};
using Step = std::variant<ReadStep, SeekStep>;

struct SeekCase {
    const char* name;
    std::vector<Step> steps;
    // Where in the data the reader stands after the steps: what it delivers next starts there.
    std::size_t position;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(ReaderSeek, MovesWithinTheData) {
    const SeekCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("seek.wav");
    WriteFile(path, CanonicalWav(kSamples));
    CWaveReader reader(path);

    for (const Step& step : c.steps) {
        if (const auto* read = std::get_if<ReadStep>(&step)) {
            Bytes block(read->capacity);
            // A capacity beyond what is left is fine: ReadStep{1000} on 700 bytes just moves the
            // reader to the end.
            std::uint32_t length = read->capacity;
            reader.Read(block.data(), length);
        } else {
            const auto& seek = std::get<SeekStep>(step);
            // A move that had to be cut short at an edge still counts as success.
            EXPECT_TRUE(reader.Seek(seek.offset, seek.fromStart));
        }
    }
    // Draining the rest shows the position: at 700 nothing may come, at 0 everything.
    EXPECT_EQ(ReadToEnd(reader, 256),
              Bytes(kSamples.begin() + static_cast<long>(c.position), kSamples.end()));
}

// The chain goes to 10, reads on to 15, moves forward to 35 and back to 32. The INT32 limits from
// position 300 check that adding the offset does not wrap: 300 + INT32_MAX does not fit in 32
// signed bits and must end at 700.
INSTANTIATE_TEST_SUITE_P(
    Moves, ReaderSeek,
    testing::Values(SeekCase{"FromStart", {SeekStep{100, true}}, 100},
                    SeekCase{"FromStartNegativeMeansEnd", {SeekStep{-1, true}}, 700},
                    SeekCase{"FromStartMostNegativeMeansEnd", {SeekStep{INT32_MIN, true}}, 700},
                    SeekCase{"FromStartBeyondTheEnd", {SeekStep{5000, true}}, 700},
                    SeekCase{"FromStartLargest", {SeekStep{INT32_MAX, true}}, 700},
                    SeekCase{"FromStartAfterTheEnd", {ReadStep{1000}, SeekStep{0, true}}, 0},
                    SeekCase{"BackBeforeTheFirstByteAtTheStart", {SeekStep{-100, false}}, 0},
                    SeekCase{"Back", {ReadStep{300}, SeekStep{-100, false}}, 200},
                    SeekCase{"BackTooFar", {ReadStep{300}, SeekStep{-1000, false}}, 0},
                    SeekCase{"BackMostNegative", {ReadStep{300}, SeekStep{INT32_MIN, false}}, 0},
                    SeekCase{"Forward", {ReadStep{300}, SeekStep{100, false}}, 400},
                    SeekCase{"ForwardPastTheEnd", {ReadStep{300}, SeekStep{1000, false}}, 700},
                    SeekCase{"ForwardLargest", {ReadStep{300}, SeekStep{INT32_MAX, false}}, 700},
                    SeekCase{"BackFromTheEnd", {SeekStep{-1, true}, SeekStep{-50, false}}, 650},
                    SeekCase{
                        "Chain",
                        {SeekStep{10, true}, ReadStep{5}, SeekStep{20, false}, SeekStep{-3, false}},
                        32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderSeek, AfterTheFileEndedEarlyDeliversWhatIsThereAgain) {
    TempDir dir;
    const std::string path = dir.Path("short.wav");
    const Bytes present = Samples(500);
    WriteFile(path, Riff(Cat({Fmt(1, 8000, 8), ChunkWithSize("data", 700, present)})));
    CWaveReader reader(path);

    ASSERT_EQ(ReadToEnd(reader, 300), present);
    // The reader stands at 500, where the bytes ran out, not at the declared 700, so going back
    // 100 leads to 400. Reaching the end of the file must not keep later reads from delivering.
    ASSERT_TRUE(reader.Seek(-100, false));
    EXPECT_EQ(ReadToEnd(reader, 300), Bytes(present.begin() + 400, present.end()));
    ASSERT_TRUE(reader.Seek(0, true));
    EXPECT_EQ(ReadToEnd(reader, 300), present);
}

TEST(ReaderClose, EndsDeliveryAndSeekingAndMayBeRepeated) {
    TempDir dir;
    const std::string path = dir.Path("close.wav");
    WriteFile(path, CanonicalWav(kSamples));
    CWaveReader reader(path);

    reader.Close();
    reader.Close();
    Bytes block(100);
    // Starts at 100 so that the 0 expected below has to come from Read.
    std::uint32_t length = 100;
    reader.Read(block.data(), length);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(reader.Seek(0, true));
    EXPECT_FALSE(reader.Seek(0, false));
}

} // namespace
