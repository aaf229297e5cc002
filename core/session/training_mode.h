// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace session {

// What the trainer is doing: where its questions come from and what an answer does.
enum class Mode {
    Quiz,               // questions drawn from the ticked groups, with feedback
    TestMode,           // every frequency button plays its tone; nothing is counted
    CourseWithFeedback, // the course's questions in a round that tells right from wrong
    CourseSilent,       // the course's questions in a round that tells nothing until its end
    Assessment,         // "Test yourself": each tone once, no feedback, a result at the end
};

} // namespace session
