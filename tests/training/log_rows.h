// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "training/progress/trial_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every row of the progress log at `path`, in the log's order; a log that cannot be opened fails
// the test.
inline std::vector<progress::Trial> LogRows(const std::string& path) {
    std::vector<progress::Trial> rows;
    auto log = progress::TrialLog::Open(path, {.createIfMissing = false});
    EXPECT_TRUE(log) << (log ? "" : log.error().cause);
    if (log) {
        log.value()->ForEach({}, [&](const progress::Trial& trial) {
            rows.push_back(trial);
            return true;
        });
    }
    return rows;
}
