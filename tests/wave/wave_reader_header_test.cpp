// SPDX-License-Identifier: GPL-3.0-or-later
// Which files the reader accepts, where it finds the samples, and which exception it throws.
#include "tests/wave/wav_fixture.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>

namespace {

using namespace wavtest;
using namespace std::string_view_literals;

// Generated files are opened with CWaveReader to check acceptance, the bytes delivered, the
// exception type and the wording of a refusal. Two tables drive most of it: HeaderCases maps file
// contents to an outcome, and RefusalCases maps a way of making a path to an exact cause. Each
// parameterised test writes its file into a fresh TempDir, settles the type through OpenOutcome
// and then opens the file again for the details. Separate tests cover the format values, headers
// placed around block borders, and paths that are not regular files.
struct HeaderCase {
    const char* name;
    Bytes file;
    Opening expected;
    // For an accepted file: every sample byte it delivers, in order.
    Bytes delivered = {};
};

// The length must not exceed the size of the input, as the end iterator is computed without a
// check.
Bytes Prefix(const Bytes& bytes, std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// At 700 bytes this is longer than two of the 300-byte blocks used below, so a full delivery takes
// several reads and ends on a partial one.
const Bytes kSamples = Samples(700);
// This chunk takes 24 bytes, so after the 12-byte RIFF header the next chunk starts at offset 36.
const Bytes kFmt = Fmt(2, 22050, 16);

// An extensible fmt chunk whose subformat is the integer PCM GUID with byte `index` (0-15)
// changed to `value`: a GUID of another family that merely starts with PCM's tag.
Bytes ExtensiblePcmGuidWith(std::size_t index, std::uint8_t value) {
    Bytes fmt = ExtensibleFmt(2, 48000, 16, 1);
    // Skips the 8-byte chunk header and the 24 bytes of fields before the GUID. Index 15 gives
    // offset 47, the last byte of the 48-byte chunk.
    fmt[8 + 24 + index] = value;
    return fmt;
}

// Rows run from accepted files through other encodings to broken headers; a refused row leaves its
// delivered bytes empty because they are not looked at. Names become test names once punctuation
// is replaced by underscores, so two rows must not differ in punctuation alone.
std::vector<HeaderCase> HeaderCases() {
    // In the row with an unpadded odd chunk, ICMT starts at 36 and its 3 bytes end at 47, where
    // data begins; stepping over a pad byte would land on 48 and miss it. In the row with a short
    // fmt size, 12 + 8 + 8 leads to 28, while data stands at 36. Both must still open. A LIST of
    // size 2 before fmt leads to 22, inside its own text, and there the file is refused. The row
    // cut to 30 bytes keeps the fmt identifier and 10 of its 16 payload bytes, and the expected
    // complaint is about data, not fmt.
    return {
        {"canonical 44-byte header", CanonicalWav(kSamples), Opening::Ok, kSamples},
        {"18-byte fmt chunk, data at 38",
         Riff(Cat({Fmt(2, 22050, 16, 2), Chunk("data", kSamples)})), Opening::Ok, kSamples},
        {"list chunk between fmt and data",
         Riff(Cat(
             {kFmt, Chunk("LIST", Text("INFOISFT\x06\0\0\0Tools\0"sv)), Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        // The chunks are followed by their sizes: the word inside another chunk is not a header.
        {"the word data inside a list chunk",
         Riff(Cat({kFmt, Chunk("LIST", Cat({Text("INFOICMTdata"), Le32(3), Text("xyz!")})),
                   Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"a title holding data in a list chunk",
         Riff(Cat({kFmt, Chunk("LIST", Cat({Text("INFOINAM"), Le32(8), Text("My data\0"sv)})),
                   Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"a comment holding data in an odd-length chunk, then its pad byte",
         Riff(Cat({kFmt, Chunk("ICMT", Text("the data ")), Bytes{0}, Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"junk before fmt", Riff(Cat({Chunk("JUNK", Bytes(28)), kFmt, Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"junk holding data before fmt",
         Riff(Cat({Chunk("JUNK", Text("data\x04\0\0\0abcd"sv)), kFmt, Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"list and fact chunks between fmt and data",
         Riff(Cat({kFmt, Chunk("LIST", Text("INFOISFT\x05\0\0\0Tool\0\0"sv)),
                   Chunk("fact", Le32(175)), Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"an odd-sized data chunk", Riff(Cat({kFmt, Chunk("data", Samples(7)), Bytes{0}})),
         Opening::Ok, Samples(7)},
        {"a data size of all ones runs to the end of the file",
         Riff(Cat({kFmt, ChunkWithSize("data", 0xFFFFFFFF, kSamples)})), Opening::Ok, kSamples},
        // Sizes that lead nowhere: the file is read as it always was, by the search.
        {"a d directly before data", Riff(Cat({kFmt, Text("d"), Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"an odd-length chunk without its pad byte",
         Riff(Cat({kFmt, Chunk("ICMT", Text("odd")), Chunk("data", kSamples)})), Opening::Ok,
         kSamples},
        {"a list chunk whose size runs past the end",
         Riff(Cat({kFmt, ChunkWithSize("LIST", 9999, Text("INFO")), Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"a fmt chunk too short for its fields, data at 36",
         Riff(Cat({ChunkWithSize("fmt ", 8,
                                 Cat({Le16(1), Le16(1), Le32(8000), Le32(8000), Le16(1), Le16(8)})),
                   Chunk("data", kSamples)})),
         Opening::Ok, kSamples},
        {"data size 0", CanonicalWav({}), Opening::Ok, {}},
        {"data size beyond the end of the file",
         Riff(Cat({kFmt, ChunkWithSize("data", 5000, kSamples)})), Opening::Ok, kSamples},
        {"any rate, size and channel count is accepted",
         Riff(Cat({Fmt(6, 12345, 12, 22), Chunk("data", kSamples)})), Opening::Ok, kSamples},
        {"extensible with the PCM subformat",
         Riff(Cat({ExtensibleFmt(2, 48000, 24, 1), Chunk("data", kSamples)})), Opening::Ok,
         kSamples},

        // Any other encoding played as PCM is noise, loud whatever its level.
        {"IEEE float", Riff(Cat({Fmt(1, 44100, 32, 0, 3), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"A-law", Riff(Cat({Fmt(1, 8000, 8, 2, 6), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"format tag 0", Riff(Cat({Fmt(1, 8000, 8, 0, 0), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible with the float subformat",
         Riff(Cat({ExtensibleFmt(2, 48000, 32, 3), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible with a subformat of another kind",
         Riff(Cat({Fmt(2, 48000, 16, 24, 0xFFFE), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible with the PCM tag but GUID byte 2 set",
         Riff(Cat({ExtensiblePcmGuidWith(2, 0x01), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible with the PCM tag but GUID byte 3 set",
         Riff(Cat({ExtensiblePcmGuidWith(3, 0x80), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible with the PCM tag but the GUID's last byte changed",
         Riff(Cat({ExtensiblePcmGuidWith(15, 0x72), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},
        {"extensible without room for its subformat",
         Riff(Cat({Fmt(2, 48000, 16, 2, 0xFFFE), Chunk("data", kSamples)})),
         Opening::NotIntegerPcm},

        {"empty file", {}, Opening::RiffDoesntMatch},
        {"three bytes", Text("RIF"), Opening::RiffDoesntMatch},
        {"big-endian RIFX", Text("RIFX\x24\0\0\0WAVE"sv), Opening::RiffDoesntMatch},
        {"lower-case riff", Text("riff\x24\0\0\0WAVE"sv), Opening::RiffDoesntMatch},
        {"an AVI file", Riff(Chunk("LIST", Text("hdrl")), "AVI "), Opening::WaveDoesntMatch},
        {"form type cut short", Text("RIFF\x24\0\0\0WAV"sv), Opening::WaveDoesntMatch},
        {"another chunk before fmt, the sizes broken",
         Riff(Cat({ChunkWithSize("LIST", 2, Text("INFO")), kFmt, Chunk("data", kSamples)})),
         Opening::FmtDoesntMatch},
        {"upper-case FMT", Riff(Cat({Chunk("FMT ", Bytes(16)), Chunk("data", kSamples)})),
         Opening::FmtDoesntMatch},
        {"header only to the middle of fmt", Prefix(CanonicalWav({}), 30),
         Opening::DataDoesntMatch},
        {"no data chunk", Riff(Cat({kFmt, Chunk("LIST", Text("INFOICMTdat"))})),
         Opening::DataDoesntMatch},
        {"data id without its size at the end", Cat({Riff(kFmt), Text("junkdata")}),
         Opening::DataDoesntMatch},
        {"data id with half its size at the end", Cat({Riff(kFmt), Text("data\x01\x02")}),
         Opening::DataDoesntMatch},
        {"data id with three of its four size bytes at the end",
         Cat({Riff(kFmt), Text("data\x01\x02\x03")}), Opening::DataDoesntMatch},
        {"upper-case DATA", Riff(Cat({kFmt, Chunk("DATA", kSamples)})), Opening::DataDoesntMatch},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(ReaderHeader, OpensOrThrowsAndDeliversTheSamples) {
    const HeaderCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Path("case.wav");
    WriteFile(path, c.file);

    // Comparing the texts makes a mismatch print the outcome's name. The assertion must be fatal:
    // after a wrong refusal, the reader made below would throw out of the test.
    ASSERT_EQ(ToString(OpenOutcome(path)), ToString(c.expected));
    if (c.expected == Opening::Ok) {
        CWaveReader reader(path);
        // Blocks of 300 make the 700 samples arrive in three parts, so joining them is checked
        // along with their position in the file.
        EXPECT_EQ(ReadToEnd(reader, 300), c.delivered);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderHeader, testing::ValuesIn(HeaderCases()),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique: "18-byte fmt chunk, data at 38" becomes
                             // "18_byte_fmt_chunk__data_at_38".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char, which a non-ASCII byte can be.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(ReaderFormat, ReportsTheFmtValuesAsStored) {
    TempDir dir;
    const std::string path = dir.Path("format.wav");
    // The three values all differ, so a mix-up between fields shows.
    WriteFile(path, Riff(Cat({ExtensibleFmt(6, 96000, 24, 1), Chunk("data", Samples(12))})));
    CWaveReader reader(path);

    std::uint32_t samplesPerSec = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t channels = 0;
    // The order here is rate, bits, channels, while the fixture's builders take channels first.
    // The last two share a type, so the compiler would not catch a swap.
    reader.GetFormat(samplesPerSec, bitsPerSample, channels);
    EXPECT_EQ(samplesPerSec, 96000u);
    EXPECT_EQ(bitsPerSample, 24u);
    EXPECT_EQ(channels, 6u);
}

// The search reads the file in pieces; a header lying across the border of two pieces, or just
// inside or outside one, must be found all the same. `gap` bytes stand between offset 36 and the
// data header.
class ReaderSearchAcrossPieces : public testing::TestWithParam<std::size_t> {};

TEST_P(ReaderSearchAcrossPieces, FindsTheDataHeader) {
    TempDir dir;
    const std::string path = dir.Path("long.wav");
    const Bytes samples = Samples(40);
    // Read as a chunk header, the filler gives the identifier "xxxx" and a huge size that leads
    // past the end of the file, so following sizes cannot reach the data chunk. No filler byte can
    // be mistaken for the start of its identifier either.
    WriteFile(path, Riff(Cat({kFmt, Bytes(GetParam(), 'x'), Chunk("data", samples)})));

    CWaveReader reader(path);
    EXPECT_EQ(ReadToEnd(reader), samples);
}

// Counted in steps of 65536 from offset 36, a gap of 65528 makes the 8-byte header end exactly on
// a border and 65529 pushes its last byte over. With 65532 the border falls between identifier and
// size, with 65535 only the first letter lies before it, and 65536 starts the header on it. The
// last two values repeat the split at the second border and start one byte after the third.
INSTANTIATE_TEST_SUITE_P(Gaps, ReaderSearchAcrossPieces,
                         testing::Values(65527, 65528, 65529, 65531, 65532, 65535, 65536,
                                         2 * 65536 - 4, 3 * 65536 + 1));

// A file that cannot be opened shares its type with one that has the wrong first bytes; only the
// cause text, checked further down, tells them apart.
TEST(ReaderOpening, AMissingFileIsRiffDoesntMatch) {
    TempDir dir;
    EXPECT_EQ(ToString(OpenOutcome(dir.Path("absent.wav"))), ToString(Opening::RiffDoesntMatch));
}

TEST(ReaderOpening, AFolderIsRiffDoesntMatch) {
    TempDir dir;
    // The empty name makes Path return the folder itself.
    EXPECT_EQ(ToString(OpenOutcome(dir.Path(""))), ToString(Opening::RiffDoesntMatch));
}

// Opening a FIFO for reading would wait for a writer that never comes.
TEST(ReaderOpening, AFifoIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string path = dir.Path("pipe.wav");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);

    // The open runs on its own thread so that this one can time it. The launch policy is needed: a
    // deferred task would not start until get() and wait_for would not report it ready.
    auto outcome = std::async(std::launch::async, [&] { return OpenOutcome(path); });
    // The 30 seconds are only an upper limit; a reader that refuses at once ends the wait at once.
    if (outcome.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // This failure is not fatal, because the code after it must still run: the future's
        // destructor waits for the thread, and a blocked open would hang the test there.
        ADD_FAILURE() << "the reader blocked on a FIFO";
        // Give the blocked open its writer so the test can end.
        std::ofstream unblock(path);
    }
    EXPECT_EQ(ToString(outcome.get()), ToString(Opening::RiffDoesntMatch));
}

// What a refusal tells besides its type: the path as given and why, which the trainer and the
// tools show. Each row is one cause; the table above covers which files give which type.
struct RefusalCase {
    // Used unchanged as the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Makes the file to open in the folder and returns its path.
    std::function<std::string(const TempDir&)> make;
    Opening expected;
    // The exact text without the path, which the test adds in front itself.
    std::string cause;
};

std::function<std::string(const TempDir&)> FileOf(Bytes bytes) {
    // The bytes are captured by copy, since the parameter is gone when the test finally calls
    // this. Writing waits until then because the folder exists only while a test runs.
    return [bytes](const TempDir& dir) {
        const std::string path = dir.Path("case.wav");
        WriteFile(path, bytes);
        return path;
    };
}

// A new row needs the exact wording of its cause. Where the text quotes a tag, it must agree with
// the builder's argument: 3 passed to Fmt appears as 0x0003, and 6 passed to ExtensibleFmt as
// subformat 0x0006. Changing only the GUID's last byte makes the subformat unknown even though its
// tag still says PCM. The missing file expects the system's own message after "cannot open: ".
std::vector<RefusalCase> RefusalCases() {
    return {
        {"missing", [](const TempDir& dir) { return dir.Path("absent.wav"); },
         Opening::RiffDoesntMatch, "cannot open: No such file or directory"},
        {"folder", [](const TempDir& dir) { return dir.Path(""); }, Opening::RiffDoesntMatch,
         "a folder, not a file"},
        {"fifo",
         [](const TempDir& dir) {
             const std::string path = dir.Path("pipe.wav");
             // An ASSERT macro would not compile here: it returns no value, and this lambda must
             // return a string.
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         Opening::RiffDoesntMatch, "not a regular file"},
        {"empty", FileOf({}), Opening::RiffDoesntMatch, "the file is empty"},
        {"text", FileOf(Text("not a wave file")), Opening::RiffDoesntMatch, "not a RIFF file"},
        {"avi", FileOf(Riff(Chunk("LIST", Text("hdrl")), "AVI ")), Opening::WaveDoesntMatch,
         "not a WAVE file"},
        {"no_fmt", FileOf(Riff(Cat({Chunk("FMT ", Bytes(16)), Chunk("data", kSamples)}))),
         Opening::FmtDoesntMatch, "no fmt chunk"},
        {"no_data", FileOf(Riff(Cat({kFmt, Chunk("DATA", kSamples)}))), Opening::DataDoesntMatch,
         "no data chunk"},
        {"float", FileOf(Riff(Cat({Fmt(1, 44100, 32, 0, 3), Chunk("data", kSamples)}))),
         Opening::NotIntegerPcm, "not integer PCM (format tag 0x0003)"},
        {"extensible_a_law",
         FileOf(Riff(Cat({ExtensibleFmt(2, 48000, 8, 6), Chunk("data", kSamples)}))),
         Opening::NotIntegerPcm, "not integer PCM (extensible, subformat 0x0006)"},
        {"extensible_unknown",
         FileOf(Riff(Cat({ExtensiblePcmGuidWith(15, 0x72), Chunk("data", kSamples)}))),
         Opening::NotIntegerPcm, "not integer PCM (extensible, unknown subformat)"},
    };
}

class ReaderRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderRefusal, NamesTheFileAndTheCause) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    const std::string path = c.make(dir);

    // Settles the exact type first, as the handler below catches the common base and would accept
    // any of its kinds.
    ASSERT_EQ(ToString(OpenOutcome(path)), ToString(c.expected));
    try {
        CWaveReader reader(path);
        // Without this, a second open that succeeded would skip the checks in the handler and let
        // the test pass.
        ADD_FAILURE() << "opened";
    } catch (const WaveErrors::FileError& error) {
        EXPECT_EQ(error.File(), path);
        EXPECT_EQ(error.Cause(), c.cause);
        // The full message is the path as given, a colon with a space, and the cause.
        EXPECT_EQ(std::string(error.what()), path + ": " + c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, ReaderRefusal, testing::ValuesIn(RefusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
