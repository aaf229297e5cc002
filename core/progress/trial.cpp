// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial.h"

#include <chrono>
#include <ctime>

namespace progress {

std::optional<int> ToneOfStem(std::string_view stem) {
    if (stem.size() < 2) {
        return std::nullopt;
    }
    const char digit = stem.back();
    if (digit < '1' || digit > '0' + kSubStepsPerGroup) {
        return std::nullopt;
    }
    stem.remove_suffix(1);
    for (int group = 0; group < kGroupCount; ++group) {
        if (kGroupStems[group] == stem) {
            return group * kSubStepsPerGroup + (digit - '1');
        }
    }
    return std::nullopt;
}

std::string StemOfTone(int tone) {
    std::string stem(kGroupStems[tone / kSubStepsPerGroup]);
    stem += static_cast<char>('1' + tone % kSubStepsPerGroup);
    return stem;
}

namespace {

bool IsModeName(std::string_view mode) {
    if (mode.empty()) {
        return false;
    }
    for (const char c : mode) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> TrialProblem(const Trial& trial) {
    if (trial.session < 1) {
        return "the session is not a positive number";
    }
    if (trial.set.empty()) {
        return "the recording set is empty";
    }
    if (!IsModeName(trial.mode)) {
        return "the mode is not a word of small letters";
    }
    if (!ToneOfStem(trial.target)) {
        return "the target '" + trial.target + "' is not a tone (do1 .. si6)";
    }
    if (trial.answer.empty()) {
        // A question whose answer window ran out: a wrong answer with no tone answered.
        if (!trial.late || trial.correct) {
            return "an empty answer is only a late miss (late and not correct)";
        }
    } else if (!ToneOfStem(trial.answer)) {
        return "the answer '" + trial.answer + "' is not a tone (do1 .. si6)";
    }
    if (trial.attempt < 1) {
        return "the attempt is not a positive number";
    }
    if (trial.reactionMs < 0) {
        return "the reaction time is negative";
    }
    return std::nullopt;
}

std::int64_t LocalDay(std::int64_t timeMs) {
    // Floor division, so that moments before 1970 fall on the right second.
    std::time_t seconds = static_cast<std::time_t>(timeMs / 1000 - (timeMs % 1000 < 0 ? 1 : 0));
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{unsigned(local.tm_mon + 1)},
                                           std::chrono::day{unsigned(local.tm_mday)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace progress
