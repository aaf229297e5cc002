// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/course/course_log.h"

namespace course {

progress::Result<CCourse> LoadCourse(progress::TrialLog& log, int startGroup,
                                     std::chrono::milliseconds answerWindow) {
    CCourse course(startGroup, answerWindow);
    progress::Filter courseRows;
    courseRows.mode = progress::TrialMode::Course;
    const progress::Status read = log.ForEach(courseRows, [&course](const progress::Trial& row) {
        course.Add(row);
        return true;
    });
    if (!read) {
        return read.error();
    }
    return course;
}

} // namespace course
