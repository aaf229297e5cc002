// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "training/progress/statistics.h"

#include <string>

struct sqlite3;

namespace progress {

class Statement;

// The WHERE condition of a filter, made of fixed text only; its values (":session", ":today",
// ":set") are bound by BindFilter.
std::string FilterSql(const Filter& filter);
void BindFilter(Statement& statement, const Filter& filter);

// Throws SqliteFailure.
Statistics QueryStatistics(sqlite3* db, const Filter& filter);

} // namespace progress
