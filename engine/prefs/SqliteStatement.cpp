/*
 * Runs prepared SQLite statements through the cycle of binding, stepping, reading columns and
 * resetting. The bind methods return the statement so calls can be chained, and execute() does the
 * stepping and the reset together, even when a step fails. Bind and step errors go through
 * check(), which gets the connection from the statement itself, so no database pointer is stored.
 * The column readers report no errors and are meaningful only after step() has returned true.
 */
#include "engine/prefs/SqliteStatement.h"

#include "engine/prefs/SqliteError.h"

#include <fmt/format.h>
#include <utility>

namespace engine::prefs {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        throw SqliteError(result, fmt::format("cannot prepare \"{}\"", sql), sqlite3_errmsg(db));
    }
    // Empty text or a lone comment prepares without error but yields no statement, so it is
    // rejected here instead of at first use.
    if (statement_ == nullptr) {
        throw SqliteError(SQLITE_MISUSE, fmt::format("cannot prepare \"{}\"", sql),
                          "no statement in the text");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindInt64(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view value) {
    // A null pointer would bind SQL NULL; an empty view must stay an empty string.
    const char* data = value.data() != nullptr ? value.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer without copying the text, hence the caller's
    // duty to keep it alive.
    check(sqlite3_bind_text64(statement_, index, data, value.size(), SQLITE_STATIC, SQLITE_UTF8),
          "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // Anything but a row or completion is a failure, so check() throws and the return below is not
    // reached.
    check(result, "run");
    return false;
}

void SqliteStatement::execute() {
    try {
        while (step()) {
        }
    } catch (...) {
        // Resetting after a failure too leaves a reused statement without old bindings; the
        // exception already holds its own copy of the message.
        reset();
        throw;
    }
    reset();
}

void SqliteStatement::reset() {
    // The result repeats the last step's error, which step() has already reported.
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bindings, so without this call pointers to bound text would outlive
    // the text.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(statement_);
}

int SqliteStatement::columnType(int column) const {
    return sqlite3_column_type(statement_, column);
}

std::int64_t SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string_view SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The size is read after the text because fetching the text may convert the value, and the
    // size must match the converted form.
    const int size = sqlite3_column_bytes(statement_, column);
    return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size))
                           : std::string_view();
}

void SqliteStatement::check(int result, std::string_view what) const {
    if (result == SQLITE_OK) {
        return;
    }
    // A default-constructed or moved-from statement has no connection, so the generic text for the
    // code is used.
    sqlite3* db = sqlite3_db_handle(statement_);
    const char* sql = sqlite3_sql(statement_);
    throw SqliteError(result, fmt::format("cannot {} \"{}\"", what, sql ? sql : ""),
                      db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
}

} // namespace engine::prefs
