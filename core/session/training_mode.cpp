// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session/training_mode.h"

#include "core/assessment.h"
#include "core/course/course.h"

namespace session {

std::string_view RowModeWord(RowMode mode) {
    switch (mode) {
    case RowMode::Course:
        return course::kCourseMode;
    case RowMode::Assessment:
        return kAssessmentMode;
    // Leaves the switch for the return below it, which also serves a value that matches no case,
    // so every path gives a word.
    case RowMode::Quiz:
        break;
    }
    return "quiz";
}

} // namespace session
