// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

struct sqlite3;

namespace progress {

// Refuses a file that holds another program's tables or a newer release's log, before anything
// is written to it, and gives the log's version (0 for a new, empty file). Throws SqliteFailure.
std::int64_t CheckOwnership(sqlite3* db);

// Brings a log read at the given version up to kSchemaVersion, one numbered step at a time,
// each in a write transaction of its own. A log that is current takes no write lock at all.
void CreateOrUpgradeSchema(sqlite3* db, std::int64_t version);

} // namespace progress
