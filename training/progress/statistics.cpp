// SPDX-License-Identifier: GPL-3.0-or-later
#include "training/progress/statistics.h"

#include "training/progress/log_queries.h"
#include "training/progress/sqlite_statement.h"

namespace progress {

// Turns a period and an optional set name into an SQL condition and runs three grouped queries
// over the trials with it. MakeFilter fixes the local day, FilterSql writes the condition and
// BindFilter supplies its values, so those two must agree on the parameter names. QueryStatistics
// fills one result in turn: figures per tone group, then the confusion table and error histogram,
// then a row per day.
Filter MakeFilter(Period period, std::int64_t nowMs, std::int64_t session,
                  std::optional<std::string> set) {
    return {period, session, LocalDay(nowMs), std::move(set)};
}

std::optional<double> GroupStatistics::Accuracy() const {
    // No first answers means no ratio: nullopt keeps that apart from 0.0, where every first answer
    // was wrong.
    if (firstAnswers == 0) {
        return std::nullopt;
    }
    return static_cast<double>(firstCorrect) / static_cast<double>(firstAnswers);
}

std::string FilterSql(const Filter& filter) {
    // A condition that is always true lets each later part begin with AND, and keeps the WHERE
    // valid for AllTime without a set.
    std::string sql = "1";
    switch (filter.period) {
    case Period::Session:
        sql += " AND session = :session";
        break;
    case Period::Today:
        sql += " AND day = :today";
        break;
    case Period::Last7Days:
        // BETWEEN includes both ends: with today at 100, days 94 to 100 make seven.
        sql += " AND day BETWEEN :today - 6 AND :today";
        break;
    case Period::Last30Days:
        sql += " AND day BETWEEN :today - 29 AND :today";
        break;
    case Period::AllTime:
        break;
    }
    if (filter.set) {
        sql += " AND set_name = :set";
    }
    return sql;
}

void BindFilter(Statement& statement, const Filter& filter) {
    statement.Bind(":session", filter.session).Bind(":today", filter.today);
    if (filter.set) {
        statement.Bind(":set", *filter.set);
    }
}

Statistics QueryStatistics(sqlite3* db, const Filter& filter) {
    Statistics statistics;

    // A comparison yields 0 or 1 in SQLite, so sum counts the matching rows. CASE without ELSE
    // yields NULL for later attempts, which avg skips.
    Statement groups(db, "SELECT target_group, count(*), sum(attempt = 1), "
                         "sum(attempt = 1 AND correct), "
                         "audelo_median(CASE WHEN attempt = 1 THEN reaction_ms END), "
                         "avg(CASE WHEN attempt = 1 THEN answer_tone - target_tone END) "
                         "FROM trials WHERE " +
                             FilterSql(filter) + " GROUP BY target_group");
    BindFilter(groups, filter);
    while (groups.Step()) {
        GroupStatistics& group = statistics.groups.at(static_cast<std::size_t>(groups.Int(0)));
        group.answers = groups.Int(1);
        group.firstAnswers = groups.Int(2);
        group.firstCorrect = groups.Int(3);
        group.medianReactionMs = groups.Real(4);
        if (const auto steps = groups.Real(5)) {
            group.meanErrorCents = *steps * kCentsPerSubStep;
        }
    }

    // Grouping by the target's group too lets the query walk the tone index in its order.
    Statement cells(db, "SELECT target_tone, answer_tone, count(*) FROM trials "
                        "WHERE attempt = 1 AND " +
                            FilterSql(filter) + " GROUP BY target_group, target_tone, answer_tone");
    BindFilter(cells, filter);
    while (cells.Step()) {
        const auto target = static_cast<int>(cells.Int(0));
        const auto answer = static_cast<int>(cells.Int(1));
        const std::int64_t count = cells.Int(2);
        statistics.confusion.at(static_cast<std::size_t>(target / kSubStepsPerGroup))
            .at(static_cast<std::size_t>(answer / kSubStepsPerGroup)) += count;
        // Rows come per pair of tones, so several can share one difference and are added up:
        // target 10 with answer 12 counts under 2, the reverse under -2.
        statistics.errorHistogram[answer - target] += count;
    }

    Statement days(db, "SELECT day, count(*), sum(correct), audelo_median(reaction_ms) "
                       "FROM trials WHERE attempt = 1 AND " +
                           FilterSql(filter) + " GROUP BY day ORDER BY day");
    BindFilter(days, filter);
    while (days.Step()) {
        statistics.days.push_back({days.Int(0), days.Int(1), days.Int(2), *days.Real(3)});
    }
    return statistics;
}

} // namespace progress
