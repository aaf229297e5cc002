// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/course/course.h"
#include "core/progress/trial_log.h"

#include <chrono>

namespace course {

// The course the log's course rows make, replayed in the order they were answered; one that
// starts from `startGroup` when the log has none.
progress::Result<CCourse> LoadCourse(progress::TrialLog& log, int startGroup,
                                     std::chrono::milliseconds answerWindow);

} // namespace course
