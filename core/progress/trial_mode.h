// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace progress {

// Which kind of training a row of the log comes from.
enum class TrialMode {
    Quiz,       // questions drawn from the ticked groups
    Course,     // the guided course's questions
    Assessment, // "Test yourself"
    Sing,       // a named tone sung into the microphone
};

// The mode's word in the log's column and its CSV form: "quiz", "course", "test",
// "sing".
std::string_view TrialModeWord(TrialMode mode);
// The mode a word names, or nothing for any other text.
std::optional<TrialMode> TrialModeOfWord(std::string_view word);

} // namespace progress
