/*
 * Keeps typed preferences in a map that answers reads, and mirrors changes into a SQLite table
 * when one is open. Opening fills the map from the table; if that fails, the file may be moved
 * aside and a fresh one started, or the store runs without a table. Setters go through set(),
 * which skips unchanged values, writes to disk, then updates the map and notes whether the write
 * succeeded. save() uses that note to retry. SQLite errors from opening and writing are caught
 * here and logged, so callers carry on with the values in memory.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/log/Log.h"
#include "engine/prefs/DatabaseQuarantine.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace engine::prefs {

namespace fs = std::filesystem;
using engine::log::Log;

namespace {

using Value = std::variant<int, float, std::string>;

// A different held type counts as a change: with int 3 stored, setting float 3.0 finds no float,
// so the write goes ahead and the key changes type.
bool sameValue(const Value& stored, int value) {
    const int* held = std::get_if<int>(&stored);
    return held != nullptr && *held == value;
}

bool sameValue(const Value& stored, float value) {
    // Bitwise, so NaN matches itself and -0 differs from +0.
    const float* held = std::get_if<float>(&stored);
    return held != nullptr &&
           std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value);
}

bool sameValue(const Value& stored, std::string_view value) {
    const std::string* held = std::get_if<std::string>(&stored);
    return held != nullptr && *held == value;
}

void assign(Value& stored, int value) {
    stored = value;
}

void assign(Value& stored, float value) {
    stored = value;
}

void assign(Value& stored, std::string_view value) {
    if (std::string* held = std::get_if<std::string>(&stored)) {
        held->assign(value); // reuses the existing capacity
    } else {
        // A string_view converts to std::string only explicitly, so the variant can't take it by
        // plain assignment.
        stored.emplace<std::string>(value);
    }
}

// Picks the put call from the type the value holds now; save() needs this because a retry no
// longer has the setter's typed argument.
void write(PreferenceTable& table, std::string_view key, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        table.putInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        table.putFloat(key, *f);
    } else {
        table.putString(key, std::get<std::string>(value));
    }
}

} // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    open();
}

// The default constructor skips open(), so table_ stays empty and writeThrough() has nothing to
// do.
PreferenceStore PreferenceStore::inMemory() {
    return PreferenceStore();
}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::open() {
    std::error_code ec;
    // A bare file name such as "prefs.db" has no parent folder to create; ec then stays clear and
    // opening goes on.
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
    }
    if (ec) {
        Log::error("Preference store {} cannot be created ({}); keeping preferences in memory only",
                   file_.string(), ec.message());
        return;
    }
    try {
        // Loading shares the try block with opening, so a file that opens but fails while its rows
        // are read takes the same recovery path.
        table_.emplace(file_);
        loadCache();
    } catch (const SqliteError& e) {
        // The connection must be closed before recover() renames the file, and rows loaded before
        // the failure must not linger in a store that starts empty.
        table_.reset();
        cache_.clear();
        recover(e);
    }
}

// Leaves table_ either open on a fresh file or empty, which means memory only. The cache is
// already clear, and a fresh table has no rows, so nothing is loaded again.
void PreferenceStore::recover(const SqliteError& failure) {
    if (!DatabaseQuarantine::isDamage(failure, file_)) {
        Log::error("Preference store {} cannot be opened ({}); keeping preferences in memory only",
                   file_.string(), failure.reason());
        return;
    }
    const auto [aside, problem] = DatabaseQuarantine::moveAside(file_);
    // The main file may already have moved when a companion could not be; a fresh database is
    // still not opened, since the old log could be replayed into it.
    if (!problem.empty()) {
        Log::error("Preference store {} is unreadable ({}) and cannot be moved aside ({}); keeping "
                   "preferences in memory only",
                   file_.string(), failure.reason(), problem);
        return;
    }
    try {
        table_.emplace(file_);
    } catch (const SqliteError& e) {
        table_.reset();
        Log::error(
            "Preference store {} is unreadable ({}); moved aside to {}; a fresh store failed "
            "too ({}); keeping preferences in memory only",
            file_.string(), failure.reason(), aside.string(), e.reason());
        return;
    }
    Log::error("Preference store {} is unreadable ({}); moved aside to {}; starting empty",
               file_.string(), failure.reason(), aside.string());
}

void PreferenceStore::loadCache() {
    const int skipped =
        table_->load([this](std::string_view key, PreferenceType type, const SqliteStatement& row) {
            Entry entry;
            // The value came from disk, so setting the same one again can skip the write.
            entry.persisted = true;
            switch (type) {
            case PreferenceType::Int:
                // Column 2 is the value in the table's key, type, value select; putInt() stored it
                // from an int, so narrowing restores the same number.
                entry.value = static_cast<int>(row.columnInt64(2));
                break;
            case PreferenceType::Float:
                // SQLite stores NaN as NULL.
                entry.value = row.columnType(2) == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(row.columnDouble(2));
                break;
            case PreferenceType::String:
                entry.value.emplace<std::string>(row.columnText(2));
                break;
            }
            cache_.insert_or_assign(std::string(key), std::move(entry));
        });
    if (skipped > 0) {
        Log::warning("Preference store {}: ignored {} entries of unknown type", file_.string(),
                     skipped);
    }
}

template <typename T>
const T* PreferenceStore::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it != cache_.end() ? std::get_if<T>(&it->second.value) : nullptr;
}

template <typename Write>
bool PreferenceStore::writeThrough(Write&& write) {
    if (!table_) {
        // Returning true marks entries as persisted, so save() finds nothing to retry in a
        // memory-only store.
        return true; // memory only: nothing to persist
    }
    try {
        write(*table_);
        // Success re-arms the log message: fail, fail, succeed, fail logs two errors, not three.
        writesFailing_ = false;
        return true;
    } catch (const SqliteError& e) {
        if (!writesFailing_) {
            writesFailing_ = true;
            Log::error("Preference store {} cannot be written ({}); changes are kept in memory",
                       file_.string(), e.reason());
        }
        return false;
    }
}

template <typename T, typename Write>
void PreferenceStore::set(std::string_view key, const T& value, Write&& write) {
    auto it = cache_.find(key);
    // An equal value whose last write failed is not skipped: setting it again is another chance to
    // reach the disk.
    if (it != cache_.end() && it->second.persisted && sameValue(it->second.value, value)) {
        return;
    }
    const bool persisted = writeThrough(std::forward<Write>(write));
    // The iterator from the lookup is still valid, as the disk write doesn't touch the cache; only
    // a new key needs inserting, and only then is the key copied.
    if (it == cache_.end()) {
        it = cache_.try_emplace(std::string(key)).first;
    }
    assign(it->second.value, value);
    it->second.persisted = persisted;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, value, [&](PreferenceTable& table) { table.putInt(key, value); });
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    const int* value = find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value, [&](PreferenceTable& table) { table.putFloat(key, value); });
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const float* value = find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, value, [&](PreferenceTable& table) { table.putString(key, value); });
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

// True for a value of any type, so a getter can still return its default for a key that exists.
bool PreferenceStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    // An unknown key returns before any disk access.
    if (it == cache_.end()) {
        return;
    }
    cache_.erase(it);
    writeThrough([&](PreferenceTable& table) { table.remove(key); });
}

void PreferenceStore::deleteAll() {
    cache_.clear();
    writeThrough([](PreferenceTable& table) { table.removeAll(); });
}

void PreferenceStore::save() {
    // Plain references, not structured bindings: clang 14 cannot capture bindings in a lambda.
    for (auto& cached : cache_) {
        const auto& key = cached.first;
        auto& entry = cached.second;
        if (!entry.persisted) {
            entry.persisted =
                writeThrough([&](PreferenceTable& table) { write(table, key, entry.value); });
        }
    }
    // Runs after the retries so the rows they append count towards the log length being checked.
    // Going through writeThrough() keeps a failing checkpoint from throwing out of save().
    writeThrough([](PreferenceTable& table) { table.foldLongLog(); });
}

} // namespace engine::prefs
