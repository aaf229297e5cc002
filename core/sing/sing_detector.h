// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sing/pitch_track.h"
#include "core/sing/sung_pitch.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sing {

// An aubio pitch method and how sure of a hop it must be for the hop to count as pitched.
struct PitchMethod {
    std::string name;
    double minConfidence;
};
// What Sing uses: yinfast, as exact as yin at a tenth of its cost; noise stays far below 0.8.
inline const PitchMethod kSingMethod{"yinfast", 0.8};

// What was heard when no tone can be named.
enum class Heard { Silence, Noise, NoSteadyPitch, OutOfRange };
std::string_view HeardWord(Heard heard);

// A held pitch: the median of the pitch over a stable stretch, smoothed over a vibrato's period,
// and where that stretch lies.
struct SungTone {
    double hz = 0;
    NamedPitch named;
    double stretchStart = 0; // seconds into the input
    double stretchEnd = 0;
};

// One answer of the input: a tone, or a word for what was heard instead. Onset is where the
// sound began (seconds into the input); none for silence.
struct SingOutcome {
    std::optional<SungTone> tone;
    Heard heard = Heard::Silence; // when there is no tone
    std::optional<double> onset;
};

// Listens to a stream of samples for a voice (or any single-note instrument) that holds a pitch.
// A sound begins where hops grow louder than a quiet room; from the first pitched hop of it a
// tone is named once the pitch has held for half a second (not the glide that opens it), and
// within 1.5 s, or else the sound is named by a word. Each outcome ends the sound it concerns:
// listening goes on after the next breath (a tenth of a second of quiet).
class CSingDetector {
public:
    explicit CSingDetector(int sampleRate, const PitchMethod& method = kSingMethod);

    // The outcomes completed by these samples, in order.
    std::vector<SingOutcome> Push(std::span<const float> samples);
    // The end of the input: the outcome of the sound still open, or silence when none is.
    SingOutcome Finish();
    // Forget the sound heard so far: a new question listens from here, also to a sound that
    // goes on.
    void Restart();

    // Seconds of input taken so far.
    double Seconds() const;
    // The loudest hop of the last Push, in dB below full scale: the level meter's reading.
    double LevelDb() const { return m_levelDb; }

private:
    std::optional<SingOutcome> Take(const PitchFrame& frame);
    std::optional<SingOutcome> StableStretch() const;
    SingOutcome Unsettled() const;
    double VoiceOnset() const;
    bool Pitched(const PitchFrame& frame) const;

    CPitchTrack m_track;
    double m_minConfidence;
    std::vector<PitchFrame> m_frames;        // the open sound, from its first loud hop
    std::optional<std::size_t> m_voiceOnset; // index in m_frames of its first pitched hop
    int m_quietHops = 0;                     // quiet hops at the end of m_frames
    bool m_answered = false;                 // the sound heard now has had its outcome
    double m_levelDb = -200;
    long long m_hops = 0;
};

// What Sing takes from a whole recording: its first tone, or else the word for its first sound
// (silence when there is none).
SingOutcome HearRecording(std::span<const float> samples, int sampleRate,
                          const PitchMethod& method = kSingMethod);

} // namespace sing
