#pragma once

#include "engine/prefs/SqliteError.h"
#include "engine/prefs/SqliteStatement.h"

#include <filesystem>
#include <memory>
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
    // Read-only checks for a file that must be refused when damaged: both throw SqliteError.
    // The first when the file does not start as a database does (SQLITE_NOTADB) or
    // quick_check complains (SQLITE_CORRUPT); the second (SQLITE_CORRUPT) when `table` names
    // something other than a table or its columns are not `columns` ("a,b,c", in order).
    // Returns whether the table exists.
    void requireIntact();
    bool requireTable(std::string_view table, std::string_view columns);
    // Whether closing the last connection folds the write-ahead log into the database and
    // deletes it (SQLite's default: two disk flushes). Off, the -wal/-shm files stay for the
    // next open, which goes on appending to the log: no flush at close, none at the next
    // launch's first write, and the commits are exactly as safe.
    void setCheckpointOnClose(bool checkpoint);
    // Replaces SQLite's wal_autocheckpoint with the same rule (a passive checkpoint after any
    // commit that leaves the log at least `pages` long) that also keeps count for
    // logPagesToFold().
    void setAutoCheckpoint(int pages);
    // Pages of the log not yet folded into the database, as of this connection's latest commit
    // or checkpoint (0 before either, or without setAutoCheckpoint()).
    int logPagesToFold() const { return log_ ? log_->pagesToFold : 0; }
    // Copies what it can from the write-ahead log into the database without waiting for readers.
    void checkpoint();

    std::int64_t lastInsertRowId() const;
    // Rows touched by the latest INSERT, UPDATE or DELETE.
    int changes() const;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& file() const { return file_; }

private:
    struct LogState {
        int autoCheckpointPages = 0;
        int pagesToFold = 0;
    };

    [[noreturn]] void fail(int result, std::string_view what) const;
    // The write-ahead-log hook: SQLite calls it after each commit with the log's length.
    static int onCommit(void* state, sqlite3* db, const char* schema, int pages);
    static int checkpointPassive(sqlite3* db, const char* schema, LogState* log);
    void close();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    // On the heap, so that the hook's pointer survives moves.
    std::unique_ptr<LogState> log_;
};

} // namespace engine::prefs
