// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/pitch_track.h"

#include <aubio/aubio.h>

#include <cmath>
#include <stdexcept>

namespace sing {

namespace {

// About 46 ms, rounded to a power of two for aubio's FFT: 2048 samples at 44.1 and 48 kHz, long
// enough for two periods of C2.
int WindowSize(int sampleRate) {
    int size = 256;
    // The factor 1.5 lets the size end above or below the target: at 44100 Hz the limit is about
    // 3069, so 2048 is taken and 4096 is not. Low rates stay at 256 or more.
    while (size * 2 <= sampleRate * 0.0464 * 1.5) {
        size *= 2;
    }
    return size;
}

double LevelDb(std::span<const float> hop) {
    double sum = 0;
    for (const float sample : hop) {
        sum += static_cast<double>(sample) * sample;
    }
    // The hop must not be empty, or this divides by zero; Push passes only full ones.
    const double rms = std::sqrt(sum / static_cast<double>(hop.size()));
    // An RMS of 1 gives 0 dB and 0.1 gives -20; the floor keeps digital silence from reaching the
    // logarithm of zero.
    return rms > 1e-10 ? 20 * std::log10(rms) : -200;
}

} // namespace

// Owns the aubio objects. Each pointer is tested because the constructor can throw before all are
// made, and this destructor still runs then.
struct CPitchTrack::Aubio {
    aubio_pitch_t* pitch = nullptr;
    fvec_t* in = nullptr;
    fvec_t* out = nullptr;
    ~Aubio() {
        if (pitch != nullptr) {
            del_aubio_pitch(pitch);
        }
        if (in != nullptr) {
            del_fvec(in);
        }
        if (out != nullptr) {
            del_fvec(out);
        }
    }
};

// The hop is an eighth of the window, 256 samples for 2048, so successive analysis windows overlap
// by seven eighths.
CPitchTrack::CPitchTrack(int sampleRate, const std::string& method)
    : m_sampleRate(sampleRate), m_hopSize(WindowSize(sampleRate) / 8),
      m_aubio(std::make_unique<Aubio>()) {
    const int window = WindowSize(sampleRate);
    m_aubio->pitch =
        new_aubio_pitch(method.c_str(), static_cast<uint_t>(window), static_cast<uint_t>(m_hopSize),
                        static_cast<uint_t>(sampleRate));
    if (m_aubio->pitch == nullptr) {
        throw std::invalid_argument("aubio has no pitch method '" + method + "'");
    }
    // Loudness is judged here from each hop; aubio's own gate would hide quiet voices.
    aubio_pitch_set_silence(m_aubio->pitch, -200);
    aubio_pitch_set_unit(m_aubio->pitch, "Hz");
    m_aubio->in = new_fvec(static_cast<uint_t>(m_hopSize));
    m_aubio->out = new_fvec(1);
    m_pending.reserve(static_cast<std::size_t>(m_hopSize));
}

// Defined here, where Aubio is a complete type, as unique_ptr needs in order to delete it.
CPitchTrack::~CPitchTrack() = default;

// Takes blocks of any length and returns one frame per completed hop, possibly none. The remainder
// waits in m_pending: with a hop of 256, 300 samples give one frame and leave 44 for the next
// call.
std::vector<PitchFrame> CPitchTrack::Push(std::span<const float> samples) {
    std::vector<PitchFrame> frames;
    const auto hop = static_cast<std::size_t>(m_hopSize);
    while (!samples.empty()) {
        const std::size_t take = std::min(hop - m_pending.size(), samples.size());
        m_pending.insert(m_pending.end(), samples.begin(),
                         samples.begin() + static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        if (m_pending.size() < hop) {
            break;
        }
        for (std::size_t i = 0; i < hop; ++i) {
            m_aubio->in->data[i] = m_pending[i];
        }
        aubio_pitch_do(m_aubio->pitch, m_aubio->in, m_aubio->out);
        PitchFrame frame;
        // Worked out from the hop count rather than summed, so rounding errors do not build up
        // over a long recording.
        frame.startSeconds = static_cast<double>(m_hopsDone) * HopSeconds();
        frame.hz = m_aubio->out->data[0];
        frame.confidence = aubio_pitch_get_confidence(m_aubio->pitch);
        // Measured on the newest hop alone, and before m_pending is cleared below.
        frame.levelDb = LevelDb(m_pending);
        frames.push_back(frame);
        m_pending.clear();
        ++m_hopsDone;
    }
    return frames;
}

} // namespace sing
