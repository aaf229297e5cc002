// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/progress/statistics.h"

#include <array>
#include <string>

struct sqlite3;

namespace progress {

class Statement;

// The answer_tone of a late miss, a row without a tone answered.
inline constexpr int kNoAnswerTone = -1;

// The WHERE condition of a filter, made of fixed text only; its values (":session", ":today",
// ":set", ":mode") are bound by BindFilter.
std::string FilterSql(const Filter& filter);
void BindFilter(Statement& statement, const Filter& filter);
// The filter of the figures of naming: sung answers are counted only where the filter asks for
// them by their mode.
std::string NamingFilterSql(const Filter& filter);

// Runs the statistics' three queries at once, one on each connection to the log. Throws
// SqliteFailure.
Statistics QueryStatistics(const std::array<sqlite3*, 3>& connections, const Filter& filter);

} // namespace progress
