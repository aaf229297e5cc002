// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sung_command.h"

#include "core/sing/sing_detector.h"
#include "core/tone_vocabulary.h"
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One little-endian PCM sample as -1 .. 1: 8-bit is unsigned, the others signed.
float SampleAt(const std::uint8_t* bytes, int width) {
    // 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    if (width == 1) {
        return (static_cast<float>(bytes[0]) - 128) / 128;
    }
    // Starts at zero because narrower samples leave the low bytes unwritten.
    std::int32_t value = 0;
    // The sample fills the high bytes, so its sign bit becomes the int32's. On a little-endian
    // machine the 16-bit bytes 00 40 give 0x40000000, which is 0.5 after the division. Width must
    // be 2 to 4 here.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&value) + (4 - width), bytes,
                static_cast<std::size_t>(width));
    return static_cast<float>(value / 2147483648.0);
}

// The recording as one channel: the channels' mean.
std::vector<float> ReadMono(CWaveReader& reader, std::uint32_t& rate) {
    std::uint16_t bits = 0;
    std::uint16_t channels = 0;
    reader.GetFormat(rate, bits, channels);
    // Rounded up to whole bytes: 12 bits take 2, 24 take 3.
    const int width = (bits + 7) / 8;
    const std::size_t frameBytes = static_cast<std::size_t>(width) * channels;
    std::vector<float> mono;
    // A whole number of frames, so a full block never splits one.
    std::vector<std::uint8_t> block(frameBytes * 4096);
    for (;;) {
        // Read takes the room available and leaves the bytes read in length, so it is set again
        // each round; 0 ends the loop.
        auto length = static_cast<std::uint32_t>(block.size());
        reader.Read(block.data(), length);
        if (length == 0) {
            break;
        }
        // An incomplete last frame is dropped: 10 bytes of 4-byte frames give two.
        for (std::size_t frame = 0; frame + frameBytes <= length; frame += frameBytes) {
            float sum = 0;
            for (std::size_t channel = 0; channel < channels; ++channel) {
                sum += SampleAt(&block[frame + channel * static_cast<std::size_t>(width)], width);
            }
            mono.push_back(sum / static_cast<float>(channels));
        }
    }
    return mono;
}

} // namespace

int PrintSung(const QString& wavFile) {
    const std::string path = wavFile.toStdString();
    std::vector<float> samples;
    std::uint32_t rate = 0;
    // Opening and reading both finish before anything is printed, so a FileError leaves standard
    // output empty.
    try {
        CWaveReader reader(path);
        samples = ReadMono(reader, rate);
    } catch (const WaveErrors::FileError& error) {
        std::fprintf(stderr, "audelo: %s: %s\n", error.File().c_str(), error.Cause().c_str());
        return 1;
    }
    const sing::SingOutcome heard = sing::HearRecording(samples, static_cast<int>(rate));
    // A tone is expected to come with an onset, which is read here without a test.
    if (heard.tone) {
        const sing::NamedPitch& named = heard.tone->named;
        std::printf("%s octave %d %+.1f cents (%.2f Hz), onset %.3f s, stable %.3f-%.3f s\n",
                    ToneStem(Tone::OfIndex(named.tone)).c_str(), named.octave, named.centsFromTone,
                    heard.tone->hz, *heard.onset, heard.tone->stretchStart, heard.tone->stretchEnd);
    } else if (heard.onset) {
        std::printf("%s, onset %.3f s\n", std::string(sing::HeardWord(heard.heard)).c_str(),
                    *heard.onset);
    } else {
        std::printf("%s\n", std::string(sing::HeardWord(heard.heard)).c_str());
    }
    // Silence or noise is an answer too, not a failure.
    return 0;
}
