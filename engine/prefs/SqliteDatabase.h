#pragma once

#include "engine/prefs/SqliteError.h"
#include "engine/prefs/SqliteStatement.h"

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace engine::prefs {

// Owns one SQLite connection. Every failure throws SqliteError carrying SQLite's result code
// and message. Statements prepared from it may outlive it: closing is deferred until the last
// one is finalized.
class SqliteDatabase {
public:
    static constexpr int kDefaultFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

    // Opens (and by default creates) the file; the folder must exist.
    explicit SqliteDatabase(const std::filesystem::path& file, int flags = kDefaultFlags);
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more ';'-separated statements, discarding any rows.
    void execute(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    // Runs a single-value query such as "PRAGMA journal_mode=WAL" and returns that value as text
    // (empty if it produced no row).
    std::string queryText(std::string_view sql);

    // "ok" when PRAGMA quick_check finds nothing wrong, else its first complaint.
    std::string quickCheck();
    // Read-only checks for a file that must be refused when damaged: both throw SqliteError
    // with SQLITE_CORRUPT. The first when quick_check complains; the second when `table` names
    // something other than a table or its columns are not `columns` ("a,b,c", in order).
    // Returns whether the table exists.
    void requireIntact();
    bool requireTable(std::string_view table, std::string_view columns);
    // Whether closing leaves the -wal/-shm files behind instead of deleting them (SQLite's
    // persistent-WAL setting). Off by default.
    void setKeepLogFilesOnClose(bool keep);
    // Copies what it can from the write-ahead log into the database without waiting for readers.
    void checkpoint();

    std::int64_t lastInsertRowId() const;
    // Rows touched by the latest INSERT, UPDATE or DELETE.
    int changes() const;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }

private:
    [[noreturn]] void fail(int result, std::string_view what) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

} // namespace engine::prefs
