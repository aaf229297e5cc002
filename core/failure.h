// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What went wrong, carried from where it happens to where the user is told: the file it
// concerns and the cause, as the library or the system words it ("database is locked", "no data
// chunk").
struct Failure {
    std::string file;
    std::string cause;
};
