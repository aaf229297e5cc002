// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_sounds/flac_writer.h"

#include "wave/wave_errors.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace flac_writer {

// Encodes one mono 16-bit recording as FLAC through libsndfile. The file is opened, its
// compression set, the samples passed in a single call and the handle closed by hand, since the
// result of closing decides success too.
void Write(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
           std::uint32_t sampleRate) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    // Cleared so that a non-zero value after a failed open comes from this call, not from earlier
    // code.
    errno = 0;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info),
                                                     sf_close);
    if (!file) {
        const int error = errno;
        throw WaveErrors::FileOperation(
            path.string(),
            std::string("cannot create: ") +
                (error != 0 ? std::strerror(error) : sf_strerror(nullptr)),
            error);
    }
    // Must be set before the first sample is written.
    double level = 1.0;
    sf_command(file.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    const auto count = static_cast<sf_count_t>(samples.size());
    errno = 0;
    // With one channel, items and frames are the same count.
    const bool whole = sf_write_short(file.get(), samples.data(), count) == count &&
                       sf_error(file.get()) == SF_ERR_NO_ERROR;
    // The encoder holds the last block until the file is closed, so a full disk may show only
    // there.
    const int closed = sf_close(file.release());
    // release() above keeps the deleter from closing the handle a second time.
    if (!whole || closed != 0) {
        const int error = errno;
        throw std::runtime_error("could not write all of " + path.string() + ": " +
                                 (error != 0 ? std::strerror(error) : "the encoder failed"));
    }
}

} // namespace flac_writer
