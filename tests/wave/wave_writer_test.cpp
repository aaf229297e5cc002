// SPDX-License-Identifier: GPL-3.0-or-later
// The files the writer makes: header fields, samples, restarting with Seek, and Close.
#include "tests/wave/wav_fixture.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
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
    // This and the byte rate are written out by hand, so the header is checked against fixed
    // numbers and not against a second copy of the formula: 24 bits in two channels give 6, and
    // 48000 * 6 = 288000.
    std::uint16_t blockAlign;
    std::uint32_t avgBytesPerSec;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class WriterFile : public testing::TestWithParam<WriterCase> {};

// Builds the whole expected file from the case and compares it byte for byte, so a wrong field, a
// lost block or a stray byte at the end all fail it.
TEST_P(WriterFile, IsTheCanonicalHeaderThenTheSamples) {
    const WriterCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("out.wav");
    Bytes written;
    {
        CWaveWriter writer(path, c.samplesPerSec, c.bitsPerSample, c.channels);
        std::size_t next = 0;
        for (std::uint32_t length : c.blocks) {
            // Each block is the tail of a longer run, so the blocks sit at their own offsets: with
            // lengths 6, 0 and 600, the third is bytes 6 to 605 of a 606-byte run.
            const Bytes block = Samples(next + length);
            writer.Write(block.data() + next, length);
            written.insert(written.end(), block.begin() + static_cast<long>(next), block.end());
            next += length;
        }
        writer.Close();
    }
    const auto dataBytes = static_cast<std::uint32_t>(written.size());
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data. Three
    // data bytes give 39, with no pad byte counted.
    const Bytes expectedHeader =
        Cat({Text("RIFF"), Le32(36 + dataBytes), Text("WAVEfmt "), Le32(16), Le16(1),
             Le16(c.channels), Le32(c.samplesPerSec), Le32(c.avgBytesPerSec), Le16(c.blockAlign),
             Le16(c.bitsPerSample), Text("data"), Le32(dataBytes)});

    EXPECT_EQ(ReadFile(path), Cat({expectedHeader, written}));
}

// The 24-bit case has an empty block in the middle and 623 bytes in all, which is 103 frames of 6
// and 5 bytes over: the writer keeps the partial frame. For 12 bits, 12 / 8 rounds down to 1.
INSTANTIATE_TEST_SUITE_P(
    Formats, WriterFile,
    testing::Values(WriterCase{"Empty", 44100, 16, 2, {}, 4, 176400},
                    WriterCase{"Mono16At300Hz", 300, 16, 1, {600}, 2, 600},
                    WriterCase{"Mono8OddLengthHasNoPadByte", 8000, 8, 1, {3}, 1, 8000},
                    WriterCase{"Stereo24InSeveralBlocks", 48000, 24, 2, {6, 0, 600, 17}, 6, 288000},
                    WriterCase{"TwelveBitBlockAlignRoundsDown", 11025, 12, 1, {10}, 1, 11025}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever ends a recording (a signal, a crash), the file on disk is a whole WAV file with at
// most the block being written missing from its header.
TEST(WriterFile, TheHeaderIsUpToDateAfterEveryBlock) {
    TempDir dir;
    const std::string path = dir.Path("open.wav");
    CWaveWriter writer(path, 8000, 8, 1);
    const Bytes samples = Samples(150);
    writer.Write(samples.data(), 100);
    // The writer is still open here, so samples or sizes it held back in a buffer would show up as
    // a short file or an old header.
    Bytes file = ReadFile(path);
    EXPECT_EQ(file.size(), 144u);
    EXPECT_EQ(Le32At(file, 4), 136u);
    EXPECT_EQ(Le32At(file, 40), 100u);

    writer.Write(samples.data() + 100, 50);
    file = ReadFile(path);
    EXPECT_EQ(Le32At(file, 4), 186u);
    EXPECT_EQ(Le32At(file, 40), 150u);
    // Reads through a second handle while the writer still has the file open.
    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), samples);
}

// An existing file is emptied only once samples come: a recording that fails before then
// leaves it byte for byte, and one that was never there is not left behind.
TEST(WriterFile, TouchesAnExistingFileOnlyOnceSamplesCome) {
    TempDir dir;
    const std::string path = dir.Path("old.wav");
    const Bytes old = Samples(5000);
    WriteFile(path, old);
    {
        CWaveWriter writer(path, 8000, 8, 1);
        const std::uint32_t none = 0;
        // A block of length zero does not count as samples, so the old content must outlive it.
        writer.Write(old.data(), none);
        EXPECT_EQ(ReadFile(path), old);
        writer.Abandon();
    }
    EXPECT_EQ(ReadFile(path), old);

    const std::string fresh = dir.Path("fresh.wav");
    // The writer made this file itself and no samples came, so Abandon has to remove it.
    CWaveWriter(fresh, 8000, 8, 1).Abandon();
    EXPECT_FALSE(std::filesystem::exists(fresh));

    CWaveWriter writer(path, 8000, 8, 1);
    writer.Write(old.data(), 10);
    writer.Abandon();
    // 44 bytes of header and the 10 samples: none of the 5000 old bytes are left.
    EXPECT_EQ(ReadFile(path).size(), 54u) << "once started, abandoning keeps the recording";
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
        // There is no Close here: leaving the scope must be enough to give the reader a complete
        // file.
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

    // Offset 0 from the start is the one move the writer accepts. It drops the 500 bytes already
    // written and leaves a bare header on disk at once, before any further Write.
    ASSERT_TRUE(writer.Seek(0, true));
    const Bytes afresh = ReadFile(path);
    ASSERT_EQ(afresh.size(), 44u);
    EXPECT_EQ(Le32At(afresh, 4), 36u);
    EXPECT_EQ(Le32At(afresh, 40), 0u);

    const Bytes second = Text("after");
    writer.Write(second.data(), 5);
    writer.Close();
    const Bytes file = ReadFile(path);
    // Comparing everything after the header shows that no byte of the first take is left behind
    // the shorter second one.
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
        // The pair {0, false} is refused as well, so the answer depends on both arguments and not
        // on the offset alone. The file is checked after the scope, once the writer is gone.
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
    // An open file does not stop its folder from being removed on POSIX systems, so the writer
    // loses its path while it still holds a descriptor.
    std::filesystem::remove_all(folder);

    EXPECT_FALSE(writer.Seek(0, true));
    EXPECT_FALSE(writer.Seek(0, true)) << "a writer whose file is gone stays closed";
    // Close after the failed Seek must neither throw nor bring the file back.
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
    // Taken after the first Close, so that anything the later calls change shows up against it.
    const Bytes closed = ReadFile(path);

    writer.Close();
    writer.Write(samples.data(), 10);
    EXPECT_FALSE(writer.Seek(0, true));
    EXPECT_EQ(ReadFile(path), closed);
    EXPECT_EQ(Le32At(closed, 40), 10u);
}

// Writes two blocks under a file size limit that the second runs past, as a disk that fills
// up mid-recording, then a third, and closes. Runs in a child process, where the limit holds;
// exits 0 when the writer reported the failed write.
void RecordPastAFileSizeLimit(const std::string& path, const Bytes& first, const Bytes& second) {
    // Room for the header and 1000 bytes of samples: the first 600 fit, and of the second 600 only
    // 400 do.
    const rlimit limit{44 + 1000, 44 + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ kills the process; when it is ignored, the write fails with EFBIG and the
    // writer can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    CWaveWriter writer(path, 8000, 8, 1);
    writer.Write(first.data(), static_cast<std::uint32_t>(first.size()));
    // Read before the second write, because the fault at the end could not tell which block
    // failed.
    const bool firstWent = writer.WriteFault() == CWaveWriter::Fault::None;
    writer.Write(second.data(), static_cast<std::uint32_t>(second.size()));
    // A write after the failure must not hide the first error or add to the file.
    writer.Write(first.data(), 10);
    writer.Close();
    // The exit status is the only result that gets out of the child. std::exit does not destroy
    // local objects, so the file has to be complete from the Close above.
    std::exit(firstWent && writer.WriteFault() == CWaveWriter::Fault::WriteFailed &&
                      writer.WriteError() == EFBIG
                  ? 0
                  : 1);
}

TEST(WriterFailure, AtAFileSizeLimitTheHeaderTellsExactlyWhatReachedTheFile) {
    TempDir dir;
    const std::string path = dir.Path("full.wav");
    const Bytes first = Samples(600);
    const Bytes second = Samples(600);
    // The limit is set in the child only, while the file it writes stays in the folder for the
    // parent to examine.
    EXPECT_EXIT(RecordPastAFileSizeLimit(path, first, second), testing::ExitedWithCode(0), "");

    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 44u + 1000u);
    EXPECT_EQ(Le32At(file, 4), 36u + 1000u);
    EXPECT_EQ(Le32At(file, 40), 1000u);
    Bytes reached = first;
    // 1000 - 600 = 400 bytes of the second block reached the file, and nothing of the third.
    reached.insert(reached.end(), second.begin(), second.begin() + 400);
    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), reached);
}

TEST(WriterFailure, ADeviceThatIsAlwaysFullFailsTheFirstWrite) {
    // Linux lets this device be opened but fails each write to it with ENOSPC, so the constructor
    // has to succeed and the error must come from Write.
    CWaveWriter writer("/dev/full", 8000, 8, 1);
    const Bytes samples = Samples(100);
    writer.Write(samples.data(), 100);
    EXPECT_EQ(writer.WriteFault(), CWaveWriter::Fault::WriteFailed);
    EXPECT_EQ(writer.WriteError(), ENOSPC);
    // Counts the bytes that reached the target, not those handed over.
    EXPECT_EQ(writer.DataBytes(), 0u);
}

// The sizes are 32-bit: past the limit they would wrap and the header would lie. The writer
// stops at the last whole frame that fits instead.
TEST(WriterFailure, StopsAtTheFormatsLimitOfFourGibibytes) {
    // The null device takes any amount, so the test needs no 4 GiB of disk.
    CWaveWriter writer("/dev/null", 44100, 24, 2);
    EXPECT_EQ(writer.MaxDataBytes() % 6, 0u);
    // The RIFF size is 36 plus the data, so the data can be at most 4294967259 bytes. The largest
    // multiple of the 6-byte frame within that is 4294967256; the bound allows less than one frame
    // to go unused.
    EXPECT_GT(writer.MaxDataBytes(), 0xFFFFFFFFu - 36 - 6);
    const Bytes block(1 << 20, 0);
    const auto length = static_cast<std::uint32_t>(block.size());
    // 4095 blocks of 1 MiB fit whole. The 4096th would pass the limit by 40 bytes, so it sets the
    // fault and ends the loop.
    while (writer.WriteFault() == CWaveWriter::Fault::None) {
        writer.Write(block.data(), length);
    }
    EXPECT_EQ(writer.WriteFault(), CWaveWriter::Fault::LimitReached);
    // Equal only if the last block was taken in part, up to the limit, and not refused as a whole.
    EXPECT_EQ(writer.DataBytes(), writer.MaxDataBytes());
}

TEST(WriterCreation, ThrowsFileOperationNamingTheFileAndTheCause) {
    TempDir dir;
    const struct {
        std::string path;
        int error;
        std::string cause;
    } cases[] = {
        {dir.Path("no-such-folder/out.wav"), ENOENT,
         "cannot open for writing: No such file or directory"},
        {dir.Path(""), EISDIR, "cannot open for writing: Is a directory"},
    };
    for (const auto& c : cases) {
        // Adds the path to every failure message in this round of the loop.
        SCOPED_TRACE(c.path);
        try {
            CWaveWriter writer(c.path, 8000, 8, 1);
            ADD_FAILURE() << "opened";
        } catch (const WaveErrors::FileOperation& failure) {
            EXPECT_EQ(failure.error, c.error);
            EXPECT_EQ(failure.File(), c.path);
            EXPECT_EQ(failure.Cause(), c.cause);
            EXPECT_EQ(std::string(failure.what()), c.path + ": " + c.cause);
        }
    }
}

TEST(WriterCreation, EmptiesAnExistingFileOnceSamplesCome) {
    TempDir dir;
    const std::string path = dir.Path("old.wav");
    WriteFile(path, Samples(5000));
    CWaveWriter writer(path, 8000, 8, 1);
    const Bytes samples = Samples(3);
    writer.Write(samples.data(), 3);
    writer.Close();
    // 44 + 3: the file was cut to nothing first, not overwritten from the front, which would have
    // left it 5000 bytes long.
    EXPECT_EQ(ReadFile(path).size(), 47u);
}

} // namespace
