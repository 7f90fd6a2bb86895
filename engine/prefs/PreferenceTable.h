#pragma once

#include "engine/prefs/PreferenceType.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqliteStatement.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine::prefs {

// The on-disk side of the preference store: one SQLite file in write-ahead-log mode holding
// the table prefs(key, type, value). Each write is one autocommit statement, committed into
// the log (kept by the OS when the process dies) without a disk flush; foldLongLog() moves a
// long log into the main file. Closing leaves the log for the next open. Any failure throws
// SqliteError; a file that isn't a healthy preference database fails in the constructor.
class PreferenceTable {
public:
    // Called once per stored row. The value column has the storage class the type implies.
    using RowVisitor =
        std::function<void(std::string_view key, PreferenceType type, const SqliteStatement& row)>;

    explicit PreferenceTable(const std::filesystem::path& file);

    // Visits every row; returns how many rows had an unknown type and were skipped.
    int load(const RowVisitor& visit);

    void putInt(std::string_view key, int value);
    void putFloat(std::string_view key, float value);
    void putString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void removeAll();
    // Folds the log into the main file once it holds more than a few hundred KB.
    void foldLongLog();

    SqliteDatabase& database() { return db_; }

private:
    void verify();
    void configure();
    void put(std::string_view key, PreferenceType type);

    SqliteDatabase db_;
    SqliteStatement put_;
    SqliteStatement remove_;
    SqliteStatement removeAll_;
};

} // namespace engine::prefs
