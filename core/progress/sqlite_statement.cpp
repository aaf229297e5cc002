// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/sqlite_statement.h"

#include <sqlite3.h>

namespace progress {

// Wraps SQLite's C calls so that a failure becomes a SqliteFailure carrying the message and the
// primary code. A Statement is prepared once, bound by name, stepped row by row and finalized on
// destruction; its columns are read only after Step has returned true.
void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK) {
        throw SqliteFailure(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), code & 0xFF);
    }
}

Statement::Statement(sqlite3* db, const std::string& sql) : m_db(db) {
    // If this throws, the destructor does not run, but SQLite leaves no statement behind when
    // preparing fails.
    Check(db, sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                 SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

int Statement::Index(const char* name) const {
    return sqlite3_bind_parameter_index(m_statement, name);
}

Statement& Statement::Bind(const char* name, std::int64_t value) {
    // SQLite numbers parameters from 1, so 0 means the SQL has no such name.
    if (const int index = Index(name)) {
        Check(m_db, sqlite3_bind_int64(m_statement, index, value));
    }
    return *this;
}

Statement& Statement::Bind(const char* name, std::string_view value) {
    if (const int index = Index(name)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the
        // statement runs.
        Check(m_db, sqlite3_bind_text(m_statement, index, value.data(),
                                      static_cast<int>(value.size()), SQLITE_TRANSIENT));
    }
    return *this;
}

Statement& Statement::Bind(const char* name, std::optional<double> value) {
    if (const int index = Index(name)) {
        Check(m_db, value ? sqlite3_bind_double(m_statement, index, *value)
                          : sqlite3_bind_null(m_statement, index));
    }
    return *this;
}

bool Statement::Step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // The message is copied before the reset, since a later call on the connection may replace it.
    const std::string cause = sqlite3_errmsg(m_db);
    sqlite3_reset(m_statement);
    // The low byte is the primary code: extended 517 (SQLITE_BUSY_SNAPSHOT) gives 5, SQLITE_BUSY.
    throw SqliteFailure(cause, code & 0xFF);
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(m_statement);
    // A reset alone keeps the old values; once cleared, a parameter not bound again is NULL.
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<double> Statement::Real(int column) const {
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(m_statement, column);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_statement, column);
    // The length is asked for after the text, as fetching the text may convert the value and
    // change its size.
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
}

void Execute(sqlite3* db, const char* sql) {
    Check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

void RollBack(sqlite3* db) noexcept {
    // Autocommit is off only inside a transaction; SQLite may already have rolled back by itself
    // after some errors.
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

} // namespace progress
