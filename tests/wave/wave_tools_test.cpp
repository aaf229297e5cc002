// SPDX-License-Identifier: GPL-3.0-or-later
// The reader against files sox and ffmpeg write, and the writer's files as sox reads them.
// The tools run at test time in a private folder; each raw decode is the tool's own reading of
// the sample bytes, which the reader must deliver unchanged.
#include "tests/wave/wav_fixture.h"
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace wavtest;

// Runs a shell command (the paths in it are our own temporary ones); true when it succeeded.
bool RunTool(const std::string& command) {
    // std::system gives back the wait status, which is 0 only when the shell exits normally with
    // status 0, so a tool that is not installed (status 127 from the shell) counts as a failure
    // too.
    return std::system((command + " 2>&1").c_str()) == 0;
}

// Collects standard output only; the exit status is dropped. When popen fails, the null pointer
// skips the loop and the empty text that comes back fails the caller's comparison.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        text += buffer;
    }
    // The tools end their answer with a newline, which would keep "44100\n" from matching
    // std::to_string(44100).
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Puts the quoted paths in place of every {wav} and {raw}; a command without {raw}, as in the
// cases' make commands, just skips that mark.
std::string Fill(std::string command, const std::string& wav, const std::string& raw) {
    for (const auto& [mark, path] : {std::pair{"{wav}", wav}, {"{raw}", raw}}) {
        for (auto at = command.find(mark); at != std::string::npos; at = command.find(mark)) {
            // The 5 is the length of both marks. The search starts again from the front after each
            // replacement, so a path that held a mark itself would keep the loop going for ever.
            command.replace(at, 5, "'" + path + "'");
        }
    }
    return command;
}

// The text comes as a view with its own length, so a pattern may contain zero bytes, as chunk
// sizes do.
bool Contains(const Bytes& file, std::string_view text) {
    return std::search(file.begin(), file.end(), text.begin(), text.end()) != file.end();
}

struct ToolFileCase {
    const char* name;
    const char* make;
    const char* decode;
    // What makes the file worth reading: a piece of its layout the tool is known to write.
    const char* feature;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    bool (*hasFeature)(const Bytes& file);
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ToolFileCase& c, std::ostream* os) {
    *os << c.name;
}

// -D turns dithering off, which would otherwise be free to alter samples. With no encoding given
// for the output, sox keeps that of the input.
constexpr const char* kSoxDecode = "sox -D {wav} -t raw {raw}";

class ReaderOnToolFiles : public testing::TestWithParam<ToolFileCase> {};

TEST_P(ReaderOnToolFiles, DeliversWhatTheToolDecodes) {
    const ToolFileCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.Path("tool.wav");
    const std::string raw = dir.Path("tool.raw");
    ASSERT_TRUE(RunTool(Fill(c.make, wav, raw))) << Fill(c.make, wav, raw);
    ASSERT_TRUE(RunTool(Fill(c.decode, wav, raw))) << Fill(c.decode, wav, raw);
    // Without this check a newer tool that writes a plainer file would let the case pass while no
    // longer testing the layout it is named for.
    ASSERT_TRUE(c.hasFeature(ReadFile(wav))) << "the tool no longer writes " << c.feature;
    const Bytes decoded = ReadFile(raw);
    // An empty decode would equal an empty read, and the comparison below would pass without a
    // single sample.
    ASSERT_FALSE(decoded.empty());

    CWaveReader reader(wav);
    EXPECT_EQ(ReadToEnd(reader, 4410), decoded);
}

// The fixed offsets rely on the fmt chunk coming first: the format tag is then at 20, the channel
// count at 22 and the bits per sample at 34.
INSTANTIATE_TEST_SUITE_P(
    Tools, ReaderOnToolFiles,
    testing::Values(
        ToolFileCase{"SoxUnsigned8BitMono",
                     "sox -D -n -r 8000 -b 8 -e unsigned-integer -c 1 {wav} synth 0.05 sine 300",
                     kSoxDecode, "8-bit PCM", [](const Bytes& f) { return Le16At(f, 34) == 8; }},
        ToolFileCase{"Sox16BitStereo", "sox -D -n -r 44100 -b 16 -c 2 {wav} synth 0.1 sine 440",
                     kSoxDecode, "two channels", [](const Bytes& f) { return Le16At(f, 22) == 2; }},
        ToolFileCase{"Sox24BitExtensibleWithFact",
                     "sox -D -n -r 48000 -b 24 -c 2 {wav} synth 0.1 sine 440", kSoxDecode,
                     "an extensible fmt chunk and a fact chunk",
                     [](const Bytes& f) { return Le16At(f, 20) == 0xFFFE && Contains(f, "fact"); }},
        ToolFileCase{
            "FfmpegListInfoBeforeData",
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:duration=0.1 "
            "-c:a pcm_s16le {wav}",
            "ffmpeg -nostdin -loglevel error -y -i {wav} -f s16le -c:a pcm_s16le {raw}",
            "a LIST/INFO chunk",
            [](const Bytes& f) { return Contains(f, "LIST") && Contains(f, "INFO"); }},
        ToolFileCase{"FfmpegOddChunksWithPadBytes",
                     "ffmpeg -nostdin -loglevel error -y -f lavfi "
                     "-i sine=frequency=440:sample_rate=8000:duration=0.2 -af atrim=end_sample=801 "
                     "-metadata title=Pads -c:a pcm_u8 {wav}",
                     "ffmpeg -nostdin -loglevel error -y -i {wav} -f u8 -c:a pcm_u8 {raw}",
                     "a 5-byte title chunk and an odd data chunk, each with its pad byte",
                     [](const Bytes& f) {
                         // The length of 8 is given because the literal holds zero bytes, at which
                         // a view made from a plain C string would end. The size of 5 is "Pads"
                         // and its closing zero.
                         return Contains(f, std::string_view("INAM\x05\0\0\0", 8)) &&
                                f.size() % 2 == 0 &&
                                Contains(f, std::string_view("data\x21\x03", 6));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriterFormatCase {
    const char* name;
    std::uint32_t samplesPerSec;
    std::uint16_t bitsPerSample;
    std::uint16_t channels;
    // Has to be a whole number of frames, or the frame count the test works out would be rounded
    // down.
    std::uint32_t bytes;
    const char* encoding;
};

void PrintTo(const WriterFormatCase& c, std::ostream* os) {
    *os << c.name;
}

class WriterReadBySox : public testing::TestWithParam<WriterFormatCase> {};

TEST_P(WriterReadBySox, AgreesOnFormatAndSamples) {
    const WriterFormatCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.Path("written.wav");
    const std::string raw = dir.Path("written.raw");
    const Bytes samples = Samples(c.bytes);
    {
        // The inner scope destroys the writer before sox opens the file.
        CWaveWriter writer(wav, c.samplesPerSec, c.bitsPerSample, c.channels);
        // In two blocks, as a recorder hands them over.
        const std::uint32_t half = c.bytes / 2;
        // Taking the rest by subtraction keeps odd lengths whole: 3 bytes go out as 1 and then 2.
        const std::uint32_t rest = c.bytes - half;
        writer.Write(samples.data(), half);
        writer.Write(samples.data() + half, rest);
        writer.Close();
    }
    const std::string info = "sox --i ";
    const std::string file = " '" + wav + "'";
    EXPECT_EQ(Output(info + "-r" + file), std::to_string(c.samplesPerSec));
    EXPECT_EQ(Output(info + "-b" + file), std::to_string(c.bitsPerSample));
    EXPECT_EQ(Output(info + "-c" + file), std::to_string(c.channels));
    EXPECT_EQ(Output(info + "-e" + file), c.encoding);
    // The expected count is in frames, not single samples: 24 bits in two channels make 6 bytes,
    // so 600 bytes are 100.
    const std::uint32_t frame = c.bitsPerSample / 8 * c.channels;
    EXPECT_EQ(Output(info + "-s" + file), std::to_string(c.bytes / frame));

    ASSERT_TRUE(RunTool(Fill(kSoxDecode, wav, raw)));
    // The raw decode has no header, so it must equal the bytes handed to the writer, with no pad
    // byte after the 3-byte case.
    EXPECT_EQ(ReadFile(raw), samples);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WriterReadBySox,
    testing::Values(WriterFormatCase{"Stereo16", 44100, 16, 2, 4000, "Signed Integer PCM"},
                    WriterFormatCase{"Mono8OddLength", 8000, 8, 1, 3, "Unsigned Integer PCM"},
                    WriterFormatCase{"Stereo24", 48000, 24, 2, 600, "Signed Integer PCM"},
                    WriterFormatCase{"Mono16At300Hz", 300, 16, 1, 600, "Signed Integer PCM"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
