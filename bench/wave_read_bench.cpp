// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a 100 MB WAV file through CWaveReader::Read in blocks of a tenth of a second, as the
// playback device does, and the same bytes with a plain std::ifstream, to show what the reader
// costs over the stream it wraps. The file is written to a temporary folder and removed.
#include "wave/wave_reader.h"
#include "wave/wave_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One generated file serves both benchmarks: main creates it, registers the two readers with its
// path and runs them. Each iteration opens the file afresh and reads it to the end in blocks of
// kBlock bytes, so opening is part of the time. Both report kDataBytes per iteration, which makes
// their throughput directly comparable.
constexpr std::uint32_t kSamplesPerSec = 44100;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kChannels = 2;
// A tenth of a second of 44.1 kHz 16-bit stereo.
constexpr std::uint32_t kBlock = kSamplesPerSec / 10 * kBitsPerSample / 8 * kChannels;
// Not a multiple of the 17640-byte block: 5668 full blocks leave a last one of 16480 bytes.
constexpr std::uint32_t kDataBytes = 100 * 1000 * 1000;
// RIFF header, 16-byte format chunk and data chunk header: 12 + 24 + 8 bytes. The plain stream
// skips them to read only sample data.
constexpr std::streamoff kHeaderSize = 44;

// Owns the temporary folder and the file in it; not copyable, because each copy's destructor would
// remove the same folder.
class LargeWaveFile {
public:
    LargeWaveFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "audelo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_dir = pattern;
        CWaveWriter writer(Path(), kSamplesPerSec, kBitsPerSample, kChannels);
        std::vector<std::uint8_t> block(kBlock);
        for (std::uint32_t written = 0; written < kDataBytes; written += kBlock) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                // The low byte of the offset within the data, so the pattern runs on across
                // blocks: the second starts at 17640 mod 256 = 232.
                block[i] = static_cast<std::uint8_t>(written + i);
            }
            const std::uint32_t length = std::min(kBlock, kDataBytes - written);
            writer.Write(block.data(), length);
        }
        writer.Close();
    }
    ~LargeWaveFile() { std::filesystem::remove_all(m_dir); }
    LargeWaveFile(const LargeWaveFile&) = delete;
    LargeWaveFile& operator=(const LargeWaveFile&) = delete;

    std::string Path() const { return (m_dir / "large.wav").string(); }

private:
    std::filesystem::path m_dir;
};

void PlainStreamRead(benchmark::State& state, const std::string& path) {
    std::vector<char> block(kBlock);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        file.seekg(kHeaderSize);
        std::size_t total = 0;
        // The short last block makes read fail yet still delivers 16480 bytes, so gcount decides;
        // the next read gets 0 and ends the loop.
        while (file.read(block.data(), kBlock) || file.gcount() > 0) {
            total += static_cast<std::size_t>(file.gcount());
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(block.data());
    }
    // Widened before multiplying: 43 iterations already exceed 32 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDataBytes);
}

void WaveReaderRead(benchmark::State& state, const std::string& path) {
    std::vector<std::uint8_t> block(kBlock);
    for (auto _ : state) {
        CWaveReader reader(path);
        std::size_t total = 0;
        for (;;) {
            // Set anew on every pass, because Read takes the wanted size in it and leaves the size
            // it got, 0 at the end of the data.
            std::uint32_t length = kBlock;
            reader.Read(block.data(), length);
            if (length == 0) {
                break;
            }
            total += length;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDataBytes);
}

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv; whatever remains is an error, reported before the
    // large file is written.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Must outlive the runs below, since its destructor deletes the file they read.
    const LargeWaveFile file;
    const std::string path = file.Path();
    // Wall time rather than CPU time, so waiting for the disk counts too.
    benchmark::RegisterBenchmark("PlainStreamRead/100MB/0.1s-blocks", PlainStreamRead, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("WaveReaderRead/100MB/0.1s-blocks", WaveReaderRead, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
