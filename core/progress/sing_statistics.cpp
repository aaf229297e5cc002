// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/sing_statistics.h"

#include "core/progress/log_queries.h"
#include "core/progress/sqlite_statement.h"

namespace progress {

// Gathers sung answers into figures by target group and by day, with two queries that share one
// condition and one column order. Accuracy gives nothing when there are no answers.
std::optional<double> SungFigures::Accuracy() const {
    if (answers == 0) {
        return std::nullopt;
    }
    return static_cast<double>(right) / static_cast<double>(answers);
}

namespace {

// Expects count, sum and mean side by side from column first on. SQL's avg skips NULL cents and is
// NULL when no row has any, which Real turns into nothing.
SungFigures FiguresOf(const Statement& row, int first) {
    return {row.Int(first), row.Int(first + 1), row.Real(first + 2)};
}

} // namespace

SingStatistics QuerySinging(sqlite3* db, Filter filter) {
    // Set before the condition is built and bound, as both read the mode; the filter is a copy, so
    // the caller's is unchanged.
    filter.mode = TrialMode::Sing;
    const std::string where = FilterSql(filter);
    SingStatistics statistics;
    Statement groups(db, "SELECT target_group, count(*), sum(correct), avg(abs(cents)) "
                         "FROM trials WHERE " +
                             where + " GROUP BY target_group");
    BindFilter(groups, filter);
    while (groups.Step()) {
        statistics.groups.at(static_cast<std::size_t>(groups.Int(0))) = FiguresOf(groups, 1);
    }
    Statement days(db, "SELECT day, count(*), sum(correct), avg(abs(cents)) FROM trials WHERE " +
                           where + " GROUP BY day ORDER BY day");
    BindFilter(days, filter);
    while (days.Step()) {
        statistics.days.push_back({days.Int(0), FiguresOf(days, 1)});
    }
    return statistics;
}

} // namespace progress
