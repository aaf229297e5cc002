// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound_file/flac_file.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace flac_file {
namespace {

using File = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

int BitsOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    default:
        return 0;
    }
}

// Opened without waiting and kept only when it is a regular file, as WAV files are: a FIFO would
// wait for a writer and a device could feed the decoder for ever. libsndfile takes the
// descriptor and closes it.
File OpenRegularFile(const std::string& path, SF_INFO& info) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throw Error(path, std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw Error(path, "not a regular file");
    }
    if (status.st_size == 0) {
        ::close(descriptor);
        throw Error(path, "the file is empty");
    }
    File file(sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE), sf_close);
    if (!file) {
        throw Error(path, std::string("not a FLAC file (") + sf_strerror(nullptr) + ")");
    }
    return file;
}

} // namespace

Decoded Decode(const std::string& path) {
    SF_INFO info{};
    const File file = OpenRegularFile(path, info);
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC) {
        throw Error(path, "not a FLAC file");
    }
    const int bits = BitsOf(info.format);
    if (bits == 0) {
        throw Error(path, "the samples are neither 8, 16 nor 24 bits wide");
    }
    Decoded decoded;
    decoded.samplesPerSec = static_cast<std::uint32_t>(info.samplerate);
    decoded.bitsPerSample = static_cast<std::uint16_t>(bits);
    decoded.channels = static_cast<std::uint16_t>(info.channels);

    // libsndfile hands integer samples over at the top of 32 bits; the low bits are zero.
    const auto values =
        static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels);
    std::vector<int> samples(values);
    const sf_count_t read =
        sf_read_int(file.get(), samples.data(), static_cast<sf_count_t>(values));
    if (read != static_cast<sf_count_t>(values) || sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw Error(path, std::string("damaged samples (") + sf_strerror(file.get()) + ")");
    }
    const int bytesPerSample = bits / 8;
    decoded.bytes.resize(values * static_cast<std::size_t>(bytesPerSample));
    std::uint8_t* out = decoded.bytes.data();
    for (const int sample : samples) {
        const auto value = static_cast<std::uint32_t>(sample) >> (32 - bits);
        if (bits == 8) {
            *out++ = static_cast<std::uint8_t>(value ^ 0x80U);
            continue;
        }
        for (int byte = 0; byte < bytesPerSample; ++byte) {
            *out++ = static_cast<std::uint8_t>(value >> (8 * byte));
        }
    }
    return decoded;
}

} // namespace flac_file
