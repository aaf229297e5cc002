// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/course/course_log.h"

namespace course {

// Builds a course by feeding the log's course rows to CCourse::Add; a failed read returns its
// error, not a partial course.
progress::Result<CCourse> LoadCourse(progress::TrialLog& log, int startGroup,
                                     std::stop_token stop) {
    CCourse course(startGroup);
    progress::Filter courseRows;
    courseRows.mode = progress::TrialMode::Course;
    const progress::Status read =
        log.ForEachWithDay(courseRows, [&](const progress::Trial& row, std::int64_t day) {
            course.Add(row, day);
            // Checked after Add, so the row in hand still counts.
            return !stop.stop_requested();
        });
    if (!read) {
        return read.error();
    }
    return course;
}

} // namespace course
