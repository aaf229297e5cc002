// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/course/course.h"
#include "core/progress/trial_log.h"

#include <stop_token>

namespace course {

// The course the log's course rows make, replayed in the order they were written; one that
// starts from `startGroup` when the log has none. A stop asked for ends the reading early, with
// the course of the rows read so far.
progress::Result<CCourse> LoadCourse(progress::TrialLog& log, int startGroup,
                                     std::stop_token stop = {});

} // namespace course
