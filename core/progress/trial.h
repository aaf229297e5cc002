// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/trial_mode.h"
#include "core/tone_vocabulary.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace progress {

// The octave the catalogue's frequencies lie in.
inline constexpr int kCatalogueOctave = 4;

// One counted answer.
struct Trial {
    std::int64_t timeMs = 0;  // when it was given: UTC, milliseconds since 1970
    std::int64_t session = 0; // the run of the trainer it belongs to
    std::string set;          // the recording set's folder name
    TrialMode mode = TrialMode::Quiz;
    Tone target;
    // The tone answered; none for a late miss, a question whose answer window ran out, which
    // counts as a wrong answer with no tone answered (late, not correct, and its reaction time
    // the answer window).
    std::optional<Tone> answer;
    int attempt = 1; // 1 for the first answer to a question
    bool correct = false;
    std::int64_t reactionMs = 0; // from the target's sound at the output to the answer
    bool late = false;           // no answer within the answer window
    // The answer window the question was timed by; 0 for none (no answer time, a test, or a row
    // from before the log kept it: such a row is judged by its late flag alone).
    std::int64_t answerWindowMs = 0;
    // The octave the target sounded in, numbered as scientific pitch names them (the
    // catalogue's Do at 261.6 Hz is in octave 4); for a sung answer, the octave sung.
    int octave = kCatalogueOctave;
    // The instrument family the recording set names (its family.txt); empty when it names none.
    std::string timbre{};
    // A sung answer's signed error in cents from the named tone's nearest octave; none for an
    // answer given by naming.
    std::optional<double> cents{};
    // The preset of a "Test yourself" row ("naming-40"); empty on other rows and on a test's row
    // from before the log kept it, which was the short test.
    std::string preset{};
    // The level the target played at, in dB below full scale, when the test varied it.
    std::optional<double> levelDb{};

    bool operator==(const Trial&) const = default;
};

inline constexpr double kCentsPerSubStep = 100.0 / kSubStepCount;

// The bounds of a row the log keeps, wide enough for any answer a person gives and narrow enough
// that no kept value can break a figure or the log's own numbering: answers from 2000 up to the
// end of 2199, sessions up to 10^12 (a trainer counts one a run, from 1), up to a million
// attempts at one question, and a reaction of at most a day.
inline constexpr std::int64_t kEarliestTimeMs =
    std::chrono::sys_days{std::chrono::year{2000} / 1 / 1}.time_since_epoch().count() * 86400000;
inline constexpr std::int64_t kTimeEndMs =
    std::chrono::sys_days{std::chrono::year{2200} / 1 / 1}.time_since_epoch().count() * 86400000;
inline constexpr std::int64_t kMostSession = 1'000'000'000'000;
inline constexpr int kMostAttempts = 1'000'000;
inline constexpr std::int64_t kLongestReactionMs = 86'400'000;

inline constexpr int kLowestOctave = 0;
inline constexpr int kHighestOctave = 9;
inline constexpr std::size_t kLongestTimbre = 64;
// A preset's id: 1 to kLongestPreset bytes of lower-case letters, digits and '-'.
inline constexpr std::size_t kLongestPreset = 64;
// The levels a test plays its tones at, in dB below full scale.
inline constexpr double kLowestLevelDb = -60.0;
bool IsPresetId(std::string_view id);
// A sung tone's error from the named tone's nearest octave is at most half an octave.
inline constexpr double kMostCents = 600.0;

// Why a row cannot be kept, or nothing when it can.
std::optional<std::string> TrialProblem(const Trial& trial);

// The day of the local calendar a moment falls on, counted from 1970-01-01.
std::int64_t LocalDay(std::int64_t timeMs);

} // namespace progress
