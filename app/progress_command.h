// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

// audelo --export-progress FILE and --import-progress FILE: the progress log as CSV, with no
// display. Each returns the exit status, 0 or 1, and names the file and cause of a failure on
// standard error.
int ExportProgress(const QString& csvFile, const std::string& logPath);
int ImportProgress(const QString& csvFile, const std::string& logPath);
