// The files the writer makes: header fields, samples, restarting with Seek, and Close.
#include "tests/wave/wav_fixture.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

namespace {

using namespace wavtest;

struct WriterCase {
    const char* name;
    std::uint32_t samplesPerSec;
    std::uint16_t bitsPerSample;
    std::uint16_t channels;
    // Lengths of the blocks written, in order.
    std::vector<std::uint32_t> blocks;
    std::uint16_t blockAlign;
    std::uint32_t avgBytesPerSec;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class WriterFile : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterFile, IsTheCanonicalHeaderThenTheSamples) {
    const WriterCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("out.wav");
    Bytes written;
    {
        CWaveWriter writer(path, c.samplesPerSec, c.bitsPerSample, c.channels);
        std::size_t next = 0;
        for (std::uint32_t length : c.blocks) {
            const Bytes block = Samples(next + length);
            writer.Write(block.data() + next, length);
            written.insert(written.end(), block.begin() + static_cast<long>(next), block.end());
            next += length;
        }
        writer.Close();
    }
    const auto dataBytes = static_cast<std::uint32_t>(written.size());
    const Bytes expectedHeader =
        Cat({Text("RIFF"), Le32(36 + dataBytes), Text("WAVEfmt "), Le32(16), Le16(1),
             Le16(c.channels), Le32(c.samplesPerSec), Le32(c.avgBytesPerSec), Le16(c.blockAlign),
             Le16(c.bitsPerSample), Text("data"), Le32(dataBytes)});

    EXPECT_EQ(ReadFile(path), Cat({expectedHeader, written}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WriterFile,
    testing::Values(WriterCase{"Empty", 44100, 16, 2, {}, 4, 176400},
                    WriterCase{"Mono16At300Hz", 300, 16, 1, {600}, 2, 600},
                    WriterCase{"Mono8OddLengthHasNoPadByte", 8000, 8, 1, {3}, 1, 8000},
                    WriterCase{"Stereo24InSeveralBlocks", 48000, 24, 2, {6, 0, 600, 17}, 6, 288000},
                    WriterCase{"TwelveBitBlockAlignRoundsDown", 11025, 12, 1, {10}, 1, 11025}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriterFile, BeforeCloseCarriesTheSizesOfAnEmptyFile) {
    TempDir dir;
    const std::string path = dir.Path("open.wav");
    CWaveWriter writer(path, 8000, 8, 1);

    const Bytes header = ReadFile(path);
    ASSERT_EQ(header.size(), 44u);
    EXPECT_EQ(Le32At(header, 4), 36u);
    EXPECT_EQ(Le32At(header, 40), 0u);
}

TEST(WriterFile, ReportsItsFormatAndIsReadBackByTheReader) {
    TempDir dir;
    const std::string path = dir.Path("round.wav");
    const Bytes samples = Samples(1000);
    {
        CWaveWriter writer(path, 22050, 16, 2);
        std::uint32_t samplesPerSec = 0;
        std::uint16_t bitsPerSample = 0;
        std::uint16_t channels = 0;
        writer.GetFormat(samplesPerSec, bitsPerSample, channels);
        EXPECT_EQ(samplesPerSec, 22050u);
        EXPECT_EQ(bitsPerSample, 16u);
        EXPECT_EQ(channels, 2u);
        writer.Write(samples.data(), 1000);
    }
    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), samples);
}

TEST(WriterSeek, ToTheStartBeginsTheFileAfresh) {
    TempDir dir;
    const std::string path = dir.Path("again.wav");
    CWaveWriter writer(path, 8000, 8, 1);
    const Bytes first = Samples(500);
    writer.Write(first.data(), 500);

    ASSERT_TRUE(writer.Seek(0, true));
    const Bytes afresh = ReadFile(path);
    ASSERT_EQ(afresh.size(), 44u);
    EXPECT_EQ(Le32At(afresh, 4), 36u);
    EXPECT_EQ(Le32At(afresh, 40), 0u);

    const Bytes second = Text("after");
    writer.Write(second.data(), 5);
    writer.Close();
    const Bytes file = ReadFile(path);
    EXPECT_EQ(Bytes(file.begin() + 44, file.end()), second);
    EXPECT_EQ(Le32At(file, 4), 41u);
    EXPECT_EQ(Le32At(file, 40), 5u);
}

TEST(WriterSeek, AnyOtherMoveIsRefusedAndLeavesTheFile) {
    TempDir dir;
    const std::string path = dir.Path("keep.wav");
    const Bytes samples = Samples(500);
    {
        CWaveWriter writer(path, 8000, 8, 1);
        writer.Write(samples.data(), 500);
        for (const auto& [offset, fromStart] :
             {std::pair{10, true}, {-1, true}, {0, false}, {10, false}}) {
            EXPECT_FALSE(writer.Seek(offset, fromStart))
                << offset << (fromStart ? " from start" : "");
        }
    }
    const Bytes file = ReadFile(path);
    EXPECT_EQ(Le32At(file, 40), 500u);
    EXPECT_EQ(Bytes(file.begin() + 44, file.end()), samples);
}

TEST(WriterSeek, ReportsFailureWhenTheFileCannotBeMadeAgain) {
    TempDir dir;
    const std::filesystem::path folder = dir.Path("gone");
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "out.wav").string();
    CWaveWriter writer(path, 8000, 8, 1);
    std::filesystem::remove_all(folder);

    EXPECT_FALSE(writer.Seek(0, true));
    EXPECT_FALSE(writer.Seek(0, true)) << "a writer whose file is gone stays closed";
    writer.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(WriterClose, SecondCloseAndLaterCallsChangeNothing) {
    TempDir dir;
    const std::string path = dir.Path("closed.wav");
    CWaveWriter writer(path, 8000, 8, 1);
    const Bytes samples = Samples(10);
    writer.Write(samples.data(), 10);
    writer.Close();
    const Bytes closed = ReadFile(path);

    writer.Close();
    writer.Write(samples.data(), 10);
    EXPECT_FALSE(writer.Seek(0, true));
    EXPECT_EQ(ReadFile(path), closed);
    EXPECT_EQ(Le32At(closed, 40), 10u);
}

// Writes two blocks under a file size limit that the second runs past, as a disk that fills
// up mid-recording, then closes. Runs in a child process, where the limit holds.
void RecordPastAFileSizeLimit(const std::string& path, const Bytes& first, const Bytes& second) {
    const rlimit limit{44 + 1000, 44 + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    CWaveWriter writer(path, 8000, 8, 1);
    writer.Write(first.data(), static_cast<std::uint32_t>(first.size()));
    writer.Write(second.data(), static_cast<std::uint32_t>(second.size()));
    writer.Write(first.data(), 10);
    writer.Close();
    std::exit(0);
}

TEST(WriterClose, AfterAFailedWriteCompletesTheHeaderWithWhatWasWritten) {
    TempDir dir;
    const std::string path = dir.Path("full.wav");
    const Bytes first = Samples(600);
    const Bytes second = Samples(600);
    EXPECT_EXIT(RecordPastAFileSizeLimit(path, first, second), testing::ExitedWithCode(0), "");

    const Bytes file = ReadFile(path);
    ASSERT_GE(file.size(), 44u + 600u);
    EXPECT_EQ(Le32At(file, 4), 36u + 600u);
    EXPECT_EQ(Le32At(file, 40), 600u);
    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), first);
}

TEST(WriterCreation, ThrowsFileOperationWhenTheFileCannotBeMade) {
    TempDir dir;
    for (const std::string& path : {dir.Path("no-such-folder/out.wav"), dir.Path("")}) {
        EXPECT_THROW(CWaveWriter(path, 8000, 8, 1), WaveErrors::FileOperation) << path;
    }
}

TEST(WriterCreation, EmptiesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.Path("old.wav");
    WriteFile(path, Samples(5000));
    CWaveWriter(path, 8000, 8, 1).Close();
    EXPECT_EQ(ReadFile(path).size(), 44u);
}

} // namespace
