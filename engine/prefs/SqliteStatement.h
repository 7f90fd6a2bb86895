#pragma once

#include <cstdint>
#include <sqlite3.h>
#include <string_view>

namespace engine::prefs {

// Owns one prepared statement. Parameter indices are 1-based, column indices 0-based.
// Text is bound by reference: keep it alive until the statement is reset (execute() and
// reset() do that and clear all bindings). Errors throw SqliteError.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares the first statement of sql on db; meant to be kept and reused.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bindInt64(int index, std::int64_t value);
    // NaN is stored as NULL by SQLite.
    SqliteStatement& bindDouble(int index, double value);
    SqliteStatement& bindText(int index, std::string_view value);
    SqliteStatement& bindNull(int index);

    // Advances to the next row: true if a row is ready, false once the statement is done.
    bool step();
    // Runs to completion, ignoring rows, then resets.
    void execute();
    // Rewinds for another run and clears the bindings.
    void reset();

    int columnCount() const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // Valid until the next step, reset or column conversion on this column.
    std::string_view columnText(int column) const;

    sqlite3_stmt* handle() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    void check(int result, std::string_view what) const;

    sqlite3_stmt* statement_ = nullptr;
};

} // namespace engine::prefs
