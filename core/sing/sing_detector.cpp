// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sing/sing_detector.h"

#include <algorithm>
#include <cmath>

namespace sing {

namespace {

// A hop louder than this is sound; a quiet room stays well below it.
constexpr double kSoundDb = -50;
// How long a pitch must hold, and within what: its smoothed course within ±15 cents, its first
// hop and all but a tenth of the others pitched and within 60 cents of its median (vibrato's
// swing of ±30 cents fits; an onset's scoop from below does not).
constexpr double kStretchSeconds = 0.5;
constexpr double kDriftCents = 30;
constexpr double kOutlierCents = 60;
constexpr double kOutlierShare = 0.1;
// Vibrato runs at 5-6 Hz: a mean over 0.18 s leaves a tenth of it.
constexpr double kSmoothSeconds = 0.18;
// From the first pitched hop (or the first loud one, for a sound never pitched) to a word.
constexpr double kDecisionSeconds = 1.5;
// A sound never pitched ends after this much quiet; a sound already answered after a breath's.
constexpr double kEndQuietSeconds = 0.25;
constexpr double kBreathSeconds = 0.1;
// A voice begins where its hops grow to within this much of its first pitched ones: noise under
// it, even loud enough to count as sound, is not its beginning.
constexpr double kOnsetDropDb = 12;
constexpr int kOnsetReferenceHops = 4;
constexpr double kLowestPeriodSeconds = 1 / 65.4; // C2

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

std::string_view HeardWord(Heard heard) {
    switch (heard) {
    case Heard::Silence:
        return "silence";
    case Heard::Noise:
        return "noise";
    case Heard::NoSteadyPitch:
        return "no steady pitch";
    case Heard::OutOfRange:
        return "out of range";
    }
    return "";
}

CSingDetector::CSingDetector(int sampleRate, const PitchMethod& method)
    : m_track(sampleRate, method.name), m_minConfidence(method.minConfidence) {}

bool CSingDetector::Pitched(const PitchFrame& frame) const {
    return frame.levelDb > kSoundDb && frame.confidence >= m_minConfidence && frame.hz > 20;
}

double CSingDetector::Seconds() const {
    return static_cast<double>(m_hops) * m_track.HopSeconds();
}

void CSingDetector::Restart() {
    m_frames.clear();
    m_voiceOnset.reset();
    m_quietHops = 0;
    m_answered = false;
}

std::vector<SingOutcome> CSingDetector::Push(std::span<const float> samples) {
    std::vector<SingOutcome> outcomes;
    m_levelDb = -200;
    for (const PitchFrame& frame : m_track.Push(samples)) {
        ++m_hops;
        m_levelDb = std::max(m_levelDb, frame.levelDb);
        if (m_answered) {
            m_quietHops = frame.levelDb > kSoundDb ? 0 : m_quietHops + 1;
            m_answered = m_quietHops * m_track.HopSeconds() < kBreathSeconds;
            continue;
        }
        if (auto outcome = Take(frame)) {
            outcomes.push_back(*outcome);
            Restart();
            m_answered = true;
        }
    }
    return outcomes;
}

std::optional<SingOutcome> CSingDetector::Take(const PitchFrame& frame) {
    const bool loud = frame.levelDb > kSoundDb;
    if (m_frames.empty() && !loud) {
        return std::nullopt;
    }
    m_frames.push_back(frame);
    m_quietHops = loud ? 0 : m_quietHops + 1;
    const double hop = m_track.HopSeconds();
    if (!m_voiceOnset) {
        if (Pitched(frame)) {
            m_voiceOnset = m_frames.size() - 1;
        } else if (m_quietHops * hop >= kEndQuietSeconds) {
            // A click or a breath, never pitched: not worth a word.
            Restart();
            return std::nullopt;
        } else if (static_cast<double>(m_frames.size()) * hop >= kDecisionSeconds) {
            return SingOutcome{std::nullopt, Heard::Noise, m_frames.front().startSeconds};
        }
        return std::nullopt;
    }
    if (auto stable = StableStretch()) {
        return stable;
    }
    if (static_cast<double>(m_frames.size() - *m_voiceOnset) * hop >= kDecisionSeconds) {
        return Unsettled();
    }
    return std::nullopt;
}

std::optional<SingOutcome> CSingDetector::StableStretch() const {
    const double hop = m_track.HopSeconds();
    const auto length = static_cast<std::size_t>(std::lround(kStretchSeconds / hop));
    if (m_frames.size() - *m_voiceOnset < length) {
        return std::nullopt;
    }
    const auto first = m_frames.end() - static_cast<std::ptrdiff_t>(length);
    std::vector<double> cents;
    std::vector<double> times;
    for (auto frame = first; frame != m_frames.end(); ++frame) {
        if (Pitched(*frame)) {
            cents.push_back(CentsAboveDo(frame->hz));
            times.push_back(frame->startSeconds);
        }
    }
    const double allowed = kOutlierShare * static_cast<double>(length);
    if (static_cast<double>(length - cents.size()) > allowed) {
        return std::nullopt;
    }
    const double median = Median(cents);
    std::vector<double> held;
    std::vector<double> heldTimes;
    for (std::size_t i = 0; i < cents.size(); ++i) {
        if (std::abs(cents[i] - median) <= kOutlierCents) {
            held.push_back(cents[i]);
            heldTimes.push_back(times[i]);
        }
    }
    if (static_cast<double>(length - held.size()) > allowed || heldTimes.empty() ||
        heldTimes.front() != first->startSeconds) {
        return std::nullopt;
    }
    // The mean over a vibrato's period around each hop whose period lies within the stretch.
    const double begin = first->startSeconds;
    const double end = m_frames.back().startSeconds + hop;
    std::vector<double> smoothed;
    std::size_t low = 0;
    std::size_t high = 0;
    double sum = 0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const double from = heldTimes[i] - kSmoothSeconds / 2;
        const double to = heldTimes[i] + kSmoothSeconds / 2;
        if (from < begin || to > end) {
            continue;
        }
        while (high < held.size() && heldTimes[high] <= to) {
            sum += held[high++];
        }
        while (heldTimes[low] < from) {
            sum -= held[low++];
        }
        smoothed.push_back(sum / static_cast<double>(high - low));
    }
    if (smoothed.empty()) {
        return std::nullopt;
    }
    const auto [lowest, highest] = std::minmax_element(smoothed.begin(), smoothed.end());
    if (*highest - *lowest > kDriftCents) {
        return std::nullopt;
    }
    const double centre = Median(smoothed);
    const double hz = HzAboveDo(centre);
    const double onset = VoiceOnset();
    if (!InSingingRange(hz)) {
        return SingOutcome{std::nullopt, Heard::OutOfRange, onset};
    }
    return SingOutcome{SungTone{hz, NamePitch(hz), begin, end}, Heard::Silence, onset};
}

double CSingDetector::VoiceOnset() const {
    const std::size_t voiced = *m_voiceOnset;
    double reference = -200;
    for (std::size_t i = voiced; i < std::min(m_frames.size(), voiced + kOnsetReferenceHops); ++i) {
        reference = std::max(reference, m_frames[i].levelDb);
    }
    // A low voice's hops are shorter than its period and vary in level: the sound before the
    // voice is only a run of hops below the mark, a period long.
    const auto runToEnd =
        static_cast<std::size_t>(std::ceil(kLowestPeriodSeconds / m_track.HopSeconds()));
    std::size_t onset = voiced;
    std::size_t lowRun = 0;
    for (std::size_t i = voiced; i > 0 && lowRun < runToEnd; --i) {
        if (m_frames[i - 1].levelDb > reference - kOnsetDropDb) {
            onset = i - 1;
            lowRun = 0;
        } else {
            ++lowRun;
        }
    }
    return m_frames[onset].startSeconds;
}

SingOutcome CSingDetector::Unsettled() const {
    const auto pitched = std::count_if(m_frames.begin(), m_frames.end(),
                                       [this](const PitchFrame& frame) { return Pitched(frame); });
    const auto loud = std::count_if(m_frames.begin(), m_frames.end(), [](const PitchFrame& frame) {
        return frame.levelDb > kSoundDb;
    });
    // Pitch caught now and then in a steady hiss is noise, not a voice.
    if (pitched * 2 < loud) {
        return SingOutcome{std::nullopt, Heard::Noise, m_frames.front().startSeconds};
    }
    return SingOutcome{std::nullopt, Heard::NoSteadyPitch, VoiceOnset()};
}

SingOutcome CSingDetector::Finish() {
    SingOutcome outcome;
    if (m_answered) {
        // The sound still open was answered already.
    } else if (m_voiceOnset) {
        outcome = Unsettled();
    } else if (!m_frames.empty()) {
        outcome = SingOutcome{std::nullopt, Heard::Noise, m_frames.front().startSeconds};
    }
    Restart();
    return outcome;
}

SingOutcome HearRecording(std::span<const float> samples, int sampleRate,
                          const PitchMethod& method) {
    CSingDetector detector(sampleRate, method);
    std::vector<SingOutcome> outcomes = detector.Push(samples);
    outcomes.push_back(detector.Finish());
    const auto tone =
        std::find_if(outcomes.begin(), outcomes.end(),
                     [](const SingOutcome& outcome) { return outcome.tone.has_value(); });
    if (tone != outcomes.end()) {
        return *tone;
    }
    const auto sound =
        std::find_if(outcomes.begin(), outcomes.end(),
                     [](const SingOutcome& outcome) { return outcome.onset.has_value(); });
    return sound != outcomes.end() ? *sound : outcomes.back();
}

} // namespace sing
