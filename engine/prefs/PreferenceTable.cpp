#include "engine/prefs/PreferenceTable.h"

#include <fmt/format.h>
#include <string>

namespace engine::prefs {

namespace {

// Bounds the log if save() is never called; normally save() checkpoints long before this.
constexpr int kAutoCheckpointPages = 4096;
// A shorter log is not worth folding: that flushes the disk twice, while the next open reads
// it back in well under a millisecond.
constexpr int kFoldPages = 128;

// Compares in 64 bits before the cast to the enum, so a huge number cannot be truncated into a
// valid type.
bool knownType(std::int64_t type) {
    return type == static_cast<int>(PreferenceType::Int) ||
           type == static_cast<int>(PreferenceType::Float) ||
           type == static_cast<int>(PreferenceType::String);
}

} // namespace

PreferenceTable::PreferenceTable(const std::filesystem::path& file) : db_(file) {
    // Closing never folds or deletes the log: the next launch goes on appending to it without a
    // disk flush, and a rejected store is moved aside whole.
    db_.setCheckpointOnClose(false);
    verify();
    configure();
    db_.execute("CREATE TABLE IF NOT EXISTS prefs ("
                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    put_ = db_.prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    remove_ = db_.prepare("DELETE FROM prefs WHERE key = ?1");
    removeAll_ = db_.prepare("DELETE FROM prefs");
}

// Read-only checks, so a file that fails them is moved aside exactly as it was found.
void PreferenceTable::verify() {
    db_.requireIntact();
    db_.requireTable("prefs", "key,type,value");
}

void PreferenceTable::configure() {
    const std::string mode = db_.queryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        throw SqliteError(SQLITE_CANTOPEN, "PRAGMA journal_mode=WAL",
                          fmt::format("write-ahead log unavailable (journal mode {})", mode));
    }
    db_.execute("PRAGMA synchronous=NORMAL");
    db_.setAutoCheckpoint(kAutoCheckpointPages);
}

// Rows of unknown type are counted and left in the table. The visitor receives the statement
// itself so it can read column 2 as the type requires.
int PreferenceTable::load(const RowVisitor& visit) {
    SqliteStatement select = db_.prepare("SELECT key, type, value FROM prefs");
    int skipped = 0;
    while (select.step()) {
        const std::int64_t type = select.columnInt64(1);
        if (!knownType(type)) {
            ++skipped;
            continue;
        }
        visit(select.columnText(0), static_cast<PreferenceType>(type), select);
    }
    return skipped;
}

void PreferenceTable::putInt(std::string_view key, int value) {
    put_.bindInt64(3, value);
    put(key, PreferenceType::Int);
}

// Widening to double is exact, so casting back on load restores the same number. NaN is stored as
// NULL, which the value column allows, and the type still marks it as a float.
void PreferenceTable::putFloat(std::string_view key, float value) {
    put_.bindDouble(3, static_cast<double>(value));
    put(key, PreferenceType::Float);
}

void PreferenceTable::putString(std::string_view key, std::string_view value) {
    put_.bindText(3, value);
    put(key, PreferenceType::String);
}

// Parameter 3 must already be bound by the caller; this fills in 1 and 2 and runs the shared
// statement.
void PreferenceTable::put(std::string_view key, PreferenceType type) {
    put_.bindText(1, key).bindInt64(2, static_cast<int>(type));
    put_.execute();
}

// Deleting a key that has no row matches nothing and is not an error.
void PreferenceTable::remove(std::string_view key) {
    remove_.bindText(1, key);
    remove_.execute();
}

void PreferenceTable::removeAll() {
    removeAll_.execute();
}

void PreferenceTable::foldLongLog() {
    if (db_.logPagesToFold() >= kFoldPages) {
        db_.checkpoint();
    }
}

} // namespace engine::prefs
