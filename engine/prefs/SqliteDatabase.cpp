#include "engine/prefs/SqliteDatabase.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace engine::prefs {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, int flags) : file_(file) {
    const int result = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        // The handle exists even on failure and carries the message.
        const std::string message =
            db_ != nullptr ? sqlite3_errmsg(db_) : std::string(sqlite3_errstr(result));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(result, fmt::format("cannot open {}", file.string()), message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(db_);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
    }
    return *this;
}

void SqliteDatabase::execute(std::string_view sql) {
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
        value = statement.columnText(0);
    }
    statement.reset();
    return value;
}

std::string SqliteDatabase::quickCheck() {
    return queryText("PRAGMA quick_check(1)");
}

void SqliteDatabase::requireIntact() {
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

void SqliteDatabase::setKeepLogFilesOnClose(bool keep) {
    int value = keep ? 1 : 0;
    const int result = sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &value);
    if (result != SQLITE_OK) {
        fail(result, "set persistent WAL");
    }
}

void SqliteDatabase::checkpoint() {
    const int result =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
