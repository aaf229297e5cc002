// SPDX-License-Identifier: GPL-3.0-or-later
// What the writer does with its target before sound comes, when it cannot be made, and when it
// cannot be positioned (a pipe).
#include "tests/wave/wav_fixture.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace wavtest;

TEST(WriterBeforeSound, ClosingLeavesAnExistingFileAsItWasAndGivesANewOneAHeader) {
    TempDir dir;
    const std::string existing = dir.Path("take.wav");
    const Bytes before = CanonicalWav(Samples(5000));
    WriteFile(existing, before);
    // The temporary writer is destroyed at the end of this statement, so the file is read only
    // after both Close and the destructor have run.
    CWaveWriter(existing, 8000, 8, 1).Close();
    EXPECT_EQ(ReadFile(existing), before);

    const std::string created = dir.Path("new.wav");
    CWaveWriter(created, 8000, 8, 1).Close();
    const Bytes header = ReadFile(created);
    // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header make 44; the data size
    // sits at offset 40.
    ASSERT_EQ(header.size(), 44U);
    EXPECT_EQ(Le32At(header, 40), 0U);
}

struct CreationCase {
    const char* name;
    // Makes the target in the folder and returns its path.
    std::function<std::string(const TempDir&)> make;
    // The errno value that the thrown FileOperation must carry.
    int error;
};

// Each case builds its target in a fresh folder, so no leftover from one case can change the error
// of the next.
TEST(WriterCreation, TellsTheSystemsCauseWhenTheFileCannotBeMade) {
    const CreationCase cases[] = {
        {"a folder", [](const TempDir& dir) { return dir.Path(""); }, EISDIR},
        {"a missing folder", [](const TempDir& dir) { return dir.Path("absent/out.wav"); }, ENOENT},
        {"a FIFO nobody reads",
         [](const TempDir& dir) {
             const std::string path = dir.Path("fifo.wav");
             // ENXIO is what a non-blocking, write-only open gives for a FIFO without a reader; a
             // blocking open would wait here and hang the test.
             mkfifo(path.c_str(), 0600);
             return path;
         },
         ENXIO},
        {"a dangling symbolic link",
         [](const TempDir& dir) {
             const std::string path = dir.Path("link.wav");
             std::filesystem::create_symlink(dir.Path("absent/target.wav"), path);
             return path;
         },
         ENOENT},
        {"a read-only file",
         [](const TempDir& dir) {
             const std::string path = dir.Path("locked.wav");
             WriteFile(path, CanonicalWav(Samples(10)));
             // The mode changes only after the content is written, as the fixture could not open
             // the file for writing afterwards.
             chmod(path.c_str(), 0444);
             return path;
         },
         EACCES},
    };
    for (const CreationCase& c : cases) {
        TempDir dir;
        const std::string path = c.make(dir);
        if (c.error == EACCES && ::access(path.c_str(), W_OK) == 0) {
            continue; // the superuser writes read-only files
        }
        try {
            CWaveWriter writer(path, 8000, 8, 1);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << c.name << ": opened";
        } catch (const WaveErrors::FileOperation& failure) {
            EXPECT_EQ(failure.error, c.error) << c.name << ": " << std::strerror(failure.error)
                                              << " instead of " << std::strerror(c.error);
        }
    }
}

// A pipe cannot be positioned: the header goes out with streaming sizes, and the reader takes
// the samples of such a file to its end.
TEST(WriterToAPipe, WritesStreamingSizesThatTheReaderReadsToTheEnd) {
    TempDir dir;
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    Bytes received;
    // Reads while the writer writes, so a full pipe cannot block it. read returns 0 only when
    // every write end is closed, and that ends the loop.
    std::thread drain([&] {
        std::uint8_t piece[4096];
        for (ssize_t got = 0; (got = ::read(ends[0], piece, sizeof piece)) > 0;) {
            received.insert(received.end(), piece, piece + got);
        }
    });
    const Bytes samples = Samples(3000);
    {
        // Opening the /dev/fd path gives the writer a descriptor of its own. The test closes its
        // copy straight after, since one left open would keep the drain thread, and so the join,
        // waiting for ever.
        CWaveWriter writer("/dev/fd/" + std::to_string(ends[1]), 8000, 16, 1);
        ::close(ends[1]);
        EXPECT_TRUE(writer.Streaming());
        writer.Write(samples.data(), 1000);
        writer.Write(samples.data() + 1000, 2000);
        writer.Close();
        EXPECT_EQ(writer.WriteFault(), CWaveWriter::Fault::None)
            << std::strerror(writer.WriteError());
    }
    // The drain thread fills received without a lock, so nothing may look at it before this join.
    drain.join();
    ::close(ends[0]);

    ASSERT_EQ(received.size(), 44U + samples.size());
    EXPECT_EQ(Le32At(received, 4), 0xFFFFFFFFU);
    EXPECT_EQ(Le32At(received, 40), 0xFFFFFFFFU);
    const std::string path = dir.Path("from-pipe.wav");
    WriteFile(path, received);
    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), samples);
}

} // namespace
