// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/register_statistics.h"

#include "core/progress/log_queries.h"
#include "core/progress/sqlite_statement.h"

namespace progress {

// Counts first answers and right ones in the trials table by octave, by timbre and, for assessment
// rows, by day. The three queries run in turn on one connection, each filling its own part of the
// same RegisterStatistics. The filter shapes the first two; the day figures depend on the held-out
// octave and set alone. An accuracy without first answers is nothing, not zero.
std::optional<double> Tally::Accuracy() const {
    if (firstAnswers == 0) {
        return std::nullopt;
    }
    return static_cast<double>(firstCorrect) / static_cast<double>(firstAnswers);
}

namespace {

void QueryOctaves(sqlite3* db, const Filter& filter, RegisterStatistics& statistics) {
    Statement octaves(db, "SELECT octave, count(*), sum(correct) FROM trials WHERE attempt = 1 "
                          "AND " +
                              NamingFilterSql(filter) + " GROUP BY octave");
    BindFilter(octaves, filter);
    // A group exists only where a row matched, so an octave without first answers is missing from
    // the map, not zero.
    while (octaves.Step()) {
        statistics.octaves[static_cast<int>(octaves.Int(0))] = {octaves.Int(1), octaves.Int(2)};
    }
}

void QueryTimbres(sqlite3* db, const Filter& filter, RegisterStatistics& statistics) {
    Statement timbres(db, "SELECT timbre, count(*), sum(correct) FROM trials WHERE attempt = 1 "
                          "AND " +
                              NamingFilterSql(filter) + " GROUP BY timbre");
    BindFilter(timbres, filter);
    while (timbres.Step()) {
        statistics.timbres[timbres.Text(0)] = {timbres.Int(1), timbres.Int(2)};
    }
}

void QueryTransfer(sqlite3* db, const HeldOut& heldOut, RegisterStatistics& statistics) {
    // The numbers 2 and 3 in GROUP BY are the two comparison columns, so a day gives at most four
    // rows.
    Statement days(db, "SELECT day, octave = :octave, set_name = :set, count(*), sum(correct) "
                       "FROM trials WHERE attempt = 1 AND mode = :mode "
                       "GROUP BY day, 2, 3 ORDER BY day");
    // Octave 0 and a set name no folder has stand for none held out.
    days.Bind(":octave", static_cast<std::int64_t>(heldOut.octave.value_or(0)))
        .Bind(":set", heldOut.set.value_or("/"))
        .Bind(":mode", TrialModeWord(TrialMode::Assessment));
    while (days.Step()) {
        const std::int64_t day = days.Int(0);
        // Relies on ORDER BY day: rows of one day arrive together, so looking at the last entry is
        // enough.
        if (statistics.transfer.empty() || statistics.transfer.back().day != day) {
            TransferDay next;
            next.day = day;
            statistics.transfer.push_back(next);
        }
        TransferDay& figures = statistics.transfer.back();
        const Tally tally{days.Int(3), days.Int(4)};
        // Each row counts once by octave and once by set: (1, 0, 10, 7) adds 10 answers, 7 right,
        // to both heldOutOctave and trainedSets. Adding the two pairs together would count answers
        // twice.
        Tally& octave = days.Int(1) != 0 ? figures.heldOutOctave : figures.trainedOctaves;
        Tally& set = days.Int(2) != 0 ? figures.heldOutSet : figures.trainedSets;
        octave.firstAnswers += tally.firstAnswers;
        octave.firstCorrect += tally.firstCorrect;
        set.firstAnswers += tally.firstAnswers;
        set.firstCorrect += tally.firstCorrect;
    }
}

} // namespace

RegisterStatistics QueryRegisters(sqlite3* db, const Filter& filter, const HeldOut& heldOut) {
    RegisterStatistics statistics;
    QueryOctaves(db, filter, statistics);
    QueryTimbres(db, filter, statistics);
    QueryTransfer(db, heldOut, statistics);
    return statistics;
}

} // namespace progress
