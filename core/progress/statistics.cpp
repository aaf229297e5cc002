// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/statistics.h"

#include "core/progress/log_queries.h"
#include "core/progress/sqlite_statement.h"

#include <future>

namespace progress {

Filter MakeFilter(Period period, std::int64_t nowMs, std::int64_t session,
                  std::optional<std::string> set) {
    return {period, session, LocalDay(nowMs), std::move(set)};
}

std::optional<double> GroupStatistics::Accuracy() const {
    if (firstAnswers == 0) {
        return std::nullopt;
    }
    return static_cast<double>(firstCorrect) / static_cast<double>(firstAnswers);
}

std::string FilterSql(const Filter& filter) {
    std::string sql = "1";
    switch (filter.period) {
    case Period::Session:
        sql += " AND session = :session";
        break;
    case Period::Today:
        sql += " AND day = :today";
        break;
    case Period::Last7Days:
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
    if (filter.mode) {
        sql += " AND mode = :mode";
    }
    if (filter.octave) {
        sql += " AND octave = :octave";
    }
    if (filter.timbre) {
        sql += " AND timbre = :timbre";
    }
    return sql;
}

std::string NamingFilterSql(const Filter& filter) {
    return FilterSql(filter) + (filter.mode ? "" : " AND mode <> 'sing'");
}

void BindFilter(Statement& statement, const Filter& filter) {
    statement.Bind(":session", filter.session).Bind(":today", filter.today);
    if (filter.set) {
        statement.Bind(":set", *filter.set);
    }
    if (filter.mode) {
        statement.Bind(":mode", TrialModeWord(*filter.mode));
    }
    if (filter.octave) {
        statement.Bind(":octave", static_cast<std::int64_t>(*filter.octave));
    }
    if (filter.timbre) {
        statement.Bind(":timbre", *filter.timbre);
    }
}

namespace {

// Every figure of the groups but their medians, the confusion counts and the histogram, from one
// walk over the tone index in its order.
void QueryCells(sqlite3* db, const Filter& filter, Statistics& statistics) {
    Statement cells(db, "SELECT target_tone, answer_tone, attempt = 1, count(*), sum(correct) "
                        "FROM trials WHERE " +
                            NamingFilterSql(filter) +
                            " GROUP BY target_group, target_tone, answer_tone, attempt");
    BindFilter(cells, filter);
    std::array<std::int64_t, kToneGroupCount> errorSums{};
    std::array<std::int64_t, kToneGroupCount> firstWithTone{};
    while (cells.Step()) {
        const auto target = static_cast<int>(cells.Int(0));
        const auto answer = static_cast<int>(cells.Int(1));
        const auto group = static_cast<std::size_t>(Tone::OfIndex(target).group);
        const std::int64_t count = cells.Int(3);
        const bool lateMiss = answer == kNoAnswerTone;
        GroupStatistics& figures = statistics.groups.at(group);
        figures.answers += count;
        if (lateMiss) {
            figures.lateMisses += count;
        }
        if (cells.Int(2) == 0) {
            continue;
        }
        figures.firstAnswers += count;
        figures.firstCorrect += cells.Int(4);
        if (lateMiss) {
            continue;
        }
        firstWithTone[group] += count;
        const int error = SubStepsFromTarget(target, answer);
        errorSums[group] += count * error;
        statistics.confusion[group].at(static_cast<std::size_t>(Tone::OfIndex(answer).group)) +=
            count;
        statistics.errorHistogram[error] += count;
    }
    for (std::size_t group = 0; group < kToneGroupCount; ++group) {
        if (firstWithTone[group] > 0) {
            statistics.groups[group].meanErrorCents = static_cast<double>(errorSums[group]) /
                                                      static_cast<double>(firstWithTone[group]) *
                                                      kCentsPerSubStep;
        }
    }
}

// The medians take a late miss at its answer window, the least its reaction could have been.
// Under one window every answer in time is quicker than that, so the order is kept: the median is
// exact while fewer than half the answers are late, and a floor otherwise. Leaving late misses
// out instead would make a learner who lets the hard tones run out look quick. The daily medians
// take them the same way.
std::array<std::optional<double>, kToneGroupCount> QueryGroupMedians(sqlite3* db,
                                                                     const Filter& filter) {
    Statement medians(db, "SELECT target_group, audelo_median(reaction_ms) FROM trials "
                          "WHERE attempt = 1 AND " +
                              NamingFilterSql(filter) + " GROUP BY target_group");
    BindFilter(medians, filter);
    std::array<std::optional<double>, kToneGroupCount> result;
    while (medians.Step()) {
        result.at(static_cast<std::size_t>(medians.Int(0))) = medians.Real(1);
    }
    return result;
}

std::vector<DayStatistics> QueryDays(sqlite3* db, const Filter& filter) {
    Statement days(db, "SELECT day, count(*), sum(correct), audelo_median(reaction_ms) "
                       "FROM trials WHERE attempt = 1 AND " +
                           NamingFilterSql(filter) + " GROUP BY day ORDER BY day");
    BindFilter(days, filter);
    std::vector<DayStatistics> result;
    while (days.Step()) {
        result.push_back({days.Int(0), days.Int(1), days.Int(2), *days.Real(3)});
    }
    return result;
}

} // namespace

Statistics QueryStatistics(const std::array<sqlite3*, 3>& connections, const Filter& filter) {
    // Each query walks a whole index on a large log; on connections of their own they run on
    // as many cores as there are.
    auto medians = std::async(std::launch::async, QueryGroupMedians, connections[1], filter);
    auto days = std::async(std::launch::async, QueryDays, connections[2], filter);
    Statistics statistics;
    QueryCells(connections[0], filter, statistics);
    const auto groupMedians = medians.get();
    for (std::size_t group = 0; group < kToneGroupCount; ++group) {
        statistics.groups[group].medianReactionMs = groupMedians[group];
    }
    statistics.days = days.get();
    return statistics;
}

} // namespace progress
