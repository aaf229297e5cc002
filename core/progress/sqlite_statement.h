// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace progress {

// A failed SQLite call, with the library's own words for the cause. It never leaves the
// progress library: the log turns it into a LogError at its surface.
class SqliteFailure : public std::runtime_error {
public:
    explicit SqliteFailure(const std::string& cause, int code = 0)
        : std::runtime_error(cause), m_code(code) {}
    // SQLite's primary result code (SQLITE_BUSY, ...); 0 for a failure of the log's own.
    int Code() const { return m_code; }

private:
    int m_code;
};

// Throws SqliteFailure with the connection's error text unless code is SQLITE_OK.
void Check(sqlite3* db, int code);

// A prepared statement. Values are always bound as parameters, never written into the SQL.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Named parameters (":name") that the SQL does not hold are left alone, so that one filter
    // can be bound to queries that use only part of it.
    Statement& Bind(const char* name, std::int64_t value);
    Statement& Bind(const char* name, std::string_view value);
    Statement& Bind(const char* name, std::optional<double> value); // NULL for nothing

    // True while a row is there to read; false once the statement is done.
    bool Step();
    // Runs the statement to its end and makes it ready to run again with new values.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    std::optional<double> Real(int column) const; // nothing for NULL
    std::string Text(int column) const;

private:
    int Index(const char* name) const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// Runs SQL without values or results: schema and transaction control.
void Execute(sqlite3* db, const char* sql);
// Ends the open transaction, if any, without its changes; never throws.
void RollBack(sqlite3* db) noexcept;

} // namespace progress

namespace progress {

// Runs work in one write transaction: committed when it returns, rolled back when it throws.
template <typename Work> void InTransaction(sqlite3* db, Work&& work) {
    Execute(db, "BEGIN IMMEDIATE");
    try {
        work();
        Execute(db, "COMMIT");
    } catch (...) {
        RollBack(db);
        throw;
    }
}

} // namespace progress
