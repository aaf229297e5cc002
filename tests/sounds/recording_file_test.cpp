// SPDX-License-Identifier: GPL-3.0-or-later
// A recording set's files as the trainer opens them: WAV files exactly as the engine's reader
// reads them, FLAC files decoded into the same bytes and format, and where each is looked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/recording_files.h"
#include "core/sound_folder.h"
#include "core/tone_vocabulary.h"
#include "tests/support/flac_writing.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"
#include "window/recording_file.h"

namespace fs = std::filesystem;

namespace {

// Brace initializers fill the fields in this order: bits, channels, rate. The writer's constructor
// takes rate, bits, channels instead, so values passed on must be reordered.
struct Format {
    int bits;
    int channels;
    int rate;
};

class RecordingFileTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the X's of its argument in place, so the pattern must be a writable
    // string, and afterwards it holds the name of the folder made. Each test gets a folder of its
    // own.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "audelo-recordings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// Signed samples of `bits` bits, the extremes among them, different for each seed.
std::vector<int> Samples(const Format& format, std::size_t frames, int seed) {
    // For 16 bits top is 32767, and the modulus below is 65536, so the remainders 0 to 65535 shift
    // down to -32768 to 32767. With seed 1 and n = 2, (15838 + 104729) % 65536 = 55031, which
    // becomes 22263.
    const int top = (1 << (format.bits - 1)) - 1;
    std::vector<int> samples;
    for (std::size_t n = 0; n < frames * static_cast<std::size_t>(format.channels); ++n) {
        const long long value =
            (static_cast<long long>(n) * 7919 + seed * 104729) % (2LL * top + 2);
        samples.push_back(static_cast<int>(value - top - 1));
    }
    // The pattern need not reach both extremes, so they are put in by hand; this needs at least
    // two samples. In stereo they are the two channels of the first frame.
    samples[0] = top;
    samples[1] = -top - 1;
    return samples;
}

// The bytes of a WAV data chunk holding `samples`: 8-bit unsigned, wider ones signed.
std::vector<std::uint8_t> PcmBytes(const std::vector<int>& samples, int bits) {
    std::vector<std::uint8_t> bytes;
    for (const int sample : samples) {
        if (bits == 8) {
            // WAV stores 8-bit silence as 128: -128 becomes 0 and 127 becomes 255.
            bytes.push_back(static_cast<std::uint8_t>(sample + 128));
            continue;
        }
        // Low byte first. Shifting the unsigned value keeps the two's complement pattern, so a
        // 24-bit -2 gives FE FF FF.
        for (int byte = 0; byte < bits / 8; ++byte) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(sample) >> (8 * byte)));
        }
    }
    return bytes;
}

void WriteWave(const std::string& path, const std::vector<int>& samples, const Format& format) {
    const std::vector<std::uint8_t> bytes = PcmBytes(samples, format.bits);
    CWaveWriter writer(path, static_cast<std::uint32_t>(format.rate),
                       static_cast<std::uint16_t>(format.bits),
                       static_cast<std::uint16_t>(format.channels));
    // The length counts bytes, not samples or frames: 30011 stereo frames of 24 bits are 180066
    // bytes.
    writer.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    writer.Close();
}

// Format and data side by side, so that stores of different classes can be compared field by
// field.
struct Delivered {
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    std::vector<std::uint8_t> bytes;
};

// Everything a store delivers, in blocks of an odd size, as the player asks for it.
template <typename Store> Delivered ReadAll(Store& store) {
    Delivered delivered;
    store.GetFormat(delivered.rate, delivered.bits, delivered.channels);
    // 1001 is no multiple of 2, 3, 4 or 6, so with wider samples than 8 bits a full block ends
    // inside a sample. A store must carry on from that byte in the next read.
    std::vector<std::uint8_t> block(1001);
    for (;;) {
        // Read takes the room in the block and replaces it with the count delivered, so the length
        // is set afresh on each turn. Zero marks the end of the data.
        auto length = static_cast<std::uint32_t>(block.size());
        store.Read(block.data(), length);
        if (length == 0) {
            return delivered;
        }
        // Only the delivered part is appended, since the rest of the block still holds bytes of an
        // earlier read.
        delivered.bytes.insert(delivered.bytes.end(), block.begin(), block.begin() + length);
    }
}

// Makes the parent folders as needed and replaces an existing file. The stream is a temporary,
// closed at the end of the statement, so the file is complete on return.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(RecordingFileTest, AFlacFileDeliversTheBytesAndFormatOfAWavFileOfTheSameSamples) {
    // The file names are the same for each format, so each turn overwrites the files of the one
    // before.
    for (const Format format :
         {Format{8, 1, 8000}, Format{16, 1, 44100}, Format{16, 2, 44100}, Format{24, 2, 22050}}) {
        SCOPED_TRACE(std::to_string(format.bits) + " bits, " + std::to_string(format.channels) +
                     " channels");
        const std::vector<int> samples = Samples(format, 30011, format.bits);
        WriteWave(Path("wave.wav"), samples, format);
        WriteFlac(Path("flac.flac"), samples, format.bits, format.channels, format.rate);

        CWaveReader engineReader(Path("wave.wav"));
        CRecordingFile wave(Path("wave.wav"));
        // No flac.wav exists; the name asked for ends in .wav and the FLAC file beside it must be
        // found.
        CRecordingFile flac(Path("flac.wav"));
        const Delivered byEngine = ReadAll(engineReader);
        const Delivered fromWave = ReadAll(wave);
        const Delivered fromFlac = ReadAll(flac);
        // Ties the engine's reader to bytes computed here, so the comparisons below rest on more
        // than two readers agreeing with each other.
        EXPECT_EQ(byEngine.bytes, PcmBytes(samples, format.bits));
        for (const Delivered* read : {&fromWave, &fromFlac}) {
            EXPECT_EQ(read->rate, static_cast<std::uint32_t>(format.rate));
            EXPECT_EQ(read->bits, format.bits);
            EXPECT_EQ(read->channels, format.channels);
            EXPECT_TRUE(read->bytes == byEngine.bytes);
        }
    }
}

TEST_F(RecordingFileTest, TheWavFileIsReadWhereBothFormsExistAndTheFlacFileWhereItStandsAlone) {
    const Format format{16, 1, 8000};
    // Seeds 1, 2 and 3 give different samples, so the bytes read tell which file they came from.
    WriteWave(Path("do1.wav"), Samples(format, 800, 1), format);
    WriteFlac(Path("do1.flac"), Samples(format, 800, 2), 16, 1, 8000);
    WriteFlac(Path("do2.flac"), Samples(format, 800, 3), 16, 1, 8000);
    CRecordingFile both(Path("do1.wav"));
    CRecordingFile flacOnly(Path("do2.wav"));
    EXPECT_EQ(ReadAll(both).bytes, PcmBytes(Samples(format, 800, 1), 16));
    EXPECT_EQ(ReadAll(flacOnly).bytes, PcmBytes(Samples(format, 800, 3), 16));
    // RecordingPath must make the same choice as opening does: the WAV name stays where that file
    // exists, otherwise the extension changes.
    EXPECT_EQ(RecordingPath(Path("do1.wav")), Path("do1.wav"));
    EXPECT_EQ(RecordingPath(Path("do2.wav")), Path("do2.flac"));
    // Found in neither form: the error names the file asked for, as it always did.
    try {
        CRecordingFile missing(Path("do3.wav"));
        ADD_FAILURE() << "a missing recording opened";
    } catch (const WaveErrors::FileError& error) {
        EXPECT_EQ(error.File(), Path("do3.wav"));
        EXPECT_EQ(error.Cause(), "cannot open: No such file or directory");
    }
}

// The player seeks its store; a decoded file moves as the engine's reader does.
TEST_F(RecordingFileTest, AFlacFileSeeksAndClosesAsTheWaveReaderDoes) {
    const Format format{16, 2, 8000};
    const std::vector<int> samples = Samples(format, 2000, 5);
    WriteWave(Path("wave.wav"), samples, format);
    WriteFlac(Path("flac.flac"), samples, 16, 2, 8000);
    CWaveReader wave(Path("wave.wav"));
    CRecordingFile flac(Path("flac.flac"));
    // The steps run in turn on the same two stores, so a relative seek depends on where the
    // previous read ended and the order matters. The data is 2000 * 2 * 2 = 8000 bytes; -1 from
    // the start and 100000 fall outside it.
    const struct {
        std::int32_t offset;
        bool fromStart;
    } seeks[] = {{100, true},   {-40, false},   {-1000, false}, {-1, true},
                 {4000, false}, {100000, true}, {-8000, false}, {3, true}};
    for (const auto& seek : seeks) {
        SCOPED_TRACE(std::to_string(seek.offset) + (seek.fromStart ? " from the start" : ""));
        // No result is written down here: the engine's reader sets the expected answer, also for
        // seeks out of range, and the read after it shows where both stores then stand.
        EXPECT_EQ(flac.Seek(seek.offset, seek.fromStart), wave.Seek(seek.offset, seek.fromStart));
        std::vector<std::uint8_t> fromWave(64);
        std::vector<std::uint8_t> fromFlac(64);
        std::uint32_t waveLength = 64;
        std::uint32_t flacLength = 64;
        wave.Read(fromWave.data(), waveLength);
        flac.Read(fromFlac.data(), flacLength);
        // Must stop the test on a mismatch, as the next check uses this length as the range in
        // both blocks.
        ASSERT_EQ(flacLength, waveLength);
        EXPECT_TRUE(std::equal(fromFlac.begin(), fromFlac.begin() + flacLength, fromWave.begin()));
    }
    flac.Close();
    // A second Close must do no harm; afterwards reads deliver nothing and seeks fail.
    flac.Close();
    std::uint32_t length = 64;
    std::vector<std::uint8_t> block(64);
    flac.Read(block.data(), length);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(flac.Seek(0, true));
}

// A FLAC file that cannot be played is refused as a bad WAV file is: the wave-file error naming
// the file read and why, before anything is played.
TEST_F(RecordingFileTest, ABrokenFlacFileIsRefusedNamingItsFileAndTheCause) {
    const Format format{16, 1, 44100};
    WriteFlac(Path("whole.flac"), Samples(format, 44100, 7), 16, 1, 44100);
    std::ifstream whole(Path("whole.flac"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    std::string flipped = bytes;
    // Inverts 64 bytes in the middle and leaves the start alone, so the file still passes as FLAC
    // and the fault shows only in its samples.
    for (std::size_t at = bytes.size() / 2; at < bytes.size() / 2 + 64; ++at) {
        flipped[at] = static_cast<char>(~flipped[at]);
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"empty.flac", "", "the file is empty"},
        {"text.flac", "not a FLAC file at all", "not a FLAC file"},
        {"riff.flac", "RIFF\x24\x00\x00\x00WAVEfmt ", "not a FLAC file"},
        {"cut.flac", bytes.substr(0, bytes.size() / 2), "damaged samples"},
        {"flipped.flac", flipped, "damaged samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(folder / c.name, c.bytes);
        try {
            CRecordingFile file(Path(c.name));
            ADD_FAILURE() << "a broken file opened";
        } catch (const WaveErrors::FileError& error) {
            EXPECT_EQ(error.File(), Path(c.name));
            // rfind at position 0 matches only a prefix, so the cause may go on with further
            // detail.
            EXPECT_EQ(error.Cause().rfind(c.cause, 0), 0u) << error.Cause();
        }
    }
    // A folder bearing the recording's FLAC name must raise the same error type, not count as a
    // file.
    fs::create_directory(folder / "folder.flac");
    EXPECT_THROW(CRecordingFile(Path("folder.wav")), WaveErrors::FileError);
}

// A set in either form holds every recording; an octave's folder holds it when all 72 of its
// files can be read.
TEST_F(RecordingFileTest, SetsInFlacHoldTheirRecordingsOctavesAndFamily) {
    // One byte is enough as content, since these checks do not decode. The top level and octave5
    // get all FLAC files, octave2 lacks the WAV file of index 0, and octave3 mixes forms: WAV for
    // odd indices, FLAC for even.
    for (int index = 0; index < kToneCount; ++index) {
        const std::string stem = ToneStem(Tone::OfIndex(index));
        WriteText(folder / "set" / (stem + ".flac"), "x");
        WriteText(folder / "set" / "octave5" / (stem + ".flac"), "x");
        if (index > 0) {
            WriteText(folder / "set" / "octave2" / (stem + ".wav"), "x");
        }
        WriteText(folder / "set" / "octave3" / (stem + (index % 2 ? ".wav" : ".flac")), "x");
    }
    EXPECT_FALSE(HoldsEveryRecording(folder / "set")) << "without the interval files";
    for (const IntervalFile& file : kIntervalFiles) {
        WriteText(folder / "set" / fs::path(file.fileName).replace_extension(".flac"), "x");
    }
    EXPECT_TRUE(HoldsEveryRecording(folder / "set"));
    // Octave 4 is the set's top level, 2 fails for its one absent file, 3 shows that forms may
    // mix, and 1, 6 and 7 have no folder.
    const struct {
        int octave;
        bool held;
    } octaves[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}};
    for (const auto& o : octaves) {
        EXPECT_EQ(HoldsOctave(folder / "set", o.octave), o.held) << o.octave;
    }
    EXPECT_EQ(OctaveFolder(folder / "set", 4), folder / "set");
    EXPECT_EQ(OctaveFolder(folder / "set", 2), folder / "set" / "octave2");

    // Has to come before the loop below, which writes family.txt; without that file the family is
    // empty.
    EXPECT_EQ(FamilyOf(folder / "set"), "");
    // Only the first line counts, without the blanks and carriage return around it; an empty first
    // line gives an empty family.
    const struct {
        const char* text;
        const char* family;
    } families[] = {
        {"plucked string\n", "plucked string"}, {"  voice \r\nsecond line", "voice"}, {"\n", ""}};
    for (const auto& f : families) {
        WriteText(folder / "set" / "family.txt", f.text);
        EXPECT_EQ(FamilyOf(folder / "set"), f.family) << f.text;
    }
}

} // namespace
