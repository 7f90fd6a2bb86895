#include "engine/prefs/SqliteDatabase.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <utility>

namespace engine::prefs {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, int flags) : file_(file) {
    const int result = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        // The handle exists even on failure and carries the message.
        const std::string message =
            db_ != nullptr ? sqlite3_errmsg(db_) : std::string(sqlite3_errstr(result));
        // The destructor doesn't run when a constructor throws, so the handle is closed here,
        // after its message has been copied.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(result, fmt::format("cannot open {}", file.string()), message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)),
      log_(std::move(other.log_)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        log_ = std::move(other.log_);
    }
    return *this;
}

void SqliteDatabase::close() {
    if (db_ != nullptr && log_) {
        // Closing may be deferred until the last statement goes; the hook's state goes now.
        sqlite3_wal_hook(db_, nullptr, nullptr);
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteDatabase::execute(std::string_view sql) {
    // sqlite3_exec needs a terminating null, which a string_view doesn't promise.
    const std::string text(sql);
    const int result = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        fail(result, fmt::format("run \"{}\"", sql));
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    return SqliteStatement(db_, sql);
}

std::string SqliteDatabase::queryText(std::string_view sql) {
    SqliteStatement statement = prepare(sql);
    std::string value;
    if (statement.step()) {
        // Copied into a string because the view dies with the reset below.
        value = statement.columnText(0);
    }
    statement.reset();
    return value;
}

std::string SqliteDatabase::quickCheck() {
    return queryText("PRAGMA quick_check(1)");
}

namespace {

// Whether the file is empty (a new database) or starts as an SQLite database does. Files that
// cannot be read (":memory:") are left to SQLite.
bool hasDatabaseHeader(const std::filesystem::path& file) {
    static constexpr char kHeader[16] = "SQLite format 3";
    std::ifstream in(file, std::ios::binary);
    char start[sizeof kHeader] = {};
    in.read(start, sizeof start);
    return !in.is_open() || in.gcount() == 0 || std::memcmp(start, kHeader, sizeof kHeader) == 0;
}

} // namespace

void SqliteDatabase::requireIntact() {
    // SQLite reads the pages a write-ahead log holds from the log, so a log left from an earlier
    // run would hide a main file replaced since.
    if (!hasDatabaseHeader(file_)) {
        throw SqliteError(SQLITE_NOTADB, "header check", "file is not a database");
    }
    std::string check = quickCheck();
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' '); // keep the report on one line
        throw SqliteError(SQLITE_CORRUPT, "PRAGMA quick_check",
                          fmt::format("integrity check failed: {}", check));
    }
}

bool SqliteDatabase::requireTable(std::string_view table, std::string_view columns) {
    SqliteStatement kindOf = prepare("SELECT type FROM sqlite_schema WHERE name = ?1");
    kindOf.bindText(1, table);
    const std::string kind(kindOf.step() ? kindOf.columnText(0) : std::string_view());
    kindOf.reset();
    if (kind.empty()) {
        return false;
    }
    if (kind != "table") {
        throw SqliteError(SQLITE_CORRUPT, "schema check",
                          fmt::format("{} is a {}, not a table", table, kind));
    }
    SqliteStatement info = prepare(fmt::format("PRAGMA table_info(\"{}\")", table));
    std::string found;
    while (info.step()) {
        if (!found.empty()) {
            found += ',';
        }
        found += info.columnText(1);
    }
    if (found != columns) {
        throw SqliteError(SQLITE_CORRUPT, "schema check",
                          fmt::format("table {} has unexpected columns ({})", table, found));
    }
    return true;
}

void SqliteDatabase::setCheckpointOnClose(bool checkpoint) {
    const int result =
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
    if (result != SQLITE_OK) {
        fail(result, "set checkpoint on close");
    }
}

void SqliteDatabase::setAutoCheckpoint(int pages) {
    if (!log_) {
        log_ = std::make_unique<LogState>();
    }
    log_->autoCheckpointPages = pages;
    sqlite3_wal_hook(db_, &SqliteDatabase::onCommit, log_.get());
}

int SqliteDatabase::onCommit(void* state, sqlite3* db, const char* schema, int pages) {
    auto* log = static_cast<LogState*>(state);
    log->pagesToFold = pages;
    if (pages >= log->autoCheckpointPages) {
        checkpointPassive(db, schema, log); // best effort, as SQLite's own hook
    }
    return SQLITE_OK;
}

int SqliteDatabase::checkpointPassive(sqlite3* db, const char* schema, LogState* log) {
    int logged = 0;
    int folded = 0;
    const int result =
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
    if (log != nullptr && (result == SQLITE_OK || result == SQLITE_BUSY) && logged >= folded) {
        log->pagesToFold = logged - folded;
    }
    return result;
}

void SqliteDatabase::checkpoint() {
    const int result = checkpointPassive(db_, nullptr, log_.get());
    // BUSY only means a reader kept part of the log; a passive checkpoint is best effort.
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        fail(result, "checkpoint");
    }
}

std::int64_t SqliteDatabase::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::changes() const {
    return sqlite3_changes(db_);
}

void SqliteDatabase::fail(int result, std::string_view what) const {
    throw SqliteError(result, fmt::format("cannot {} on {}", what, file_.string()),
                      sqlite3_errmsg(db_));
}

} // namespace engine::prefs
