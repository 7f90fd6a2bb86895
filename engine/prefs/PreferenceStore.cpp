#include "engine/prefs/PreferenceStore.h"

#include "engine/log/Log.h"

#include <bit>
#include <cstdint>
#include <ctime>
#include <fmt/format.h>
#include <limits>
#include <system_error>
#include <utility>

namespace engine::prefs {

namespace fs = std::filesystem;
using engine::log::Log;

namespace {

using Value = std::variant<int, float, std::string>;

// SQLite keeps these next to the database while it is open or after a crash.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

std::string utcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool anyFileExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        return true;
    }
    for (const auto suffix : kCompanionSuffixes) {
        if (fs::exists(withSuffix(file, suffix), ec)) {
            return true;
        }
    }
    return false;
}

fs::path unusedAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcTimestamp());
    fs::path candidate = base;
    for (int n = 2; anyFileExists(candidate); ++n) {
        candidate = withSuffix(base, fmt::format("-{}", n));
    }
    return candidate;
}

// Renames the database and its log files to aside; returns what went wrong, or "" on success.
// A log file left under the old name would be replayed into the fresh database, so one that
// can't be moved is deleted.
std::string moveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        return ec.message();
    }
    for (const auto suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) {
            continue;
        }
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec && !fs::remove(companion, ec)) {
            return companion.string() + ": " + ec.message();
        }
    }
    return {};
}

// Another connection holds the file: it may be perfectly healthy, so leave it where it is.
bool isLockConflict(const SqliteError& e) {
    return e.primaryCode() == SQLITE_BUSY || e.primaryCode() == SQLITE_LOCKED;
}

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
        stored.emplace<std::string>(value);
    }
}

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

PreferenceStore PreferenceStore::inMemory() {
    return PreferenceStore();
}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::open() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        fs::create_directories(file_.parent_path(), ec);
    }
    if (ec) {
        Log::error("Preference store {} cannot be created ({}); keeping preferences in memory only",
                   file_.string(), ec.message());
        return;
    }
    try {
        table_.emplace(file_);
        loadCache();
    } catch (const SqliteError& e) {
        table_.reset();
        cache_.clear();
        recover(e);
    }
}

void PreferenceStore::recover(const SqliteError& failure) {
    std::error_code ec;
    if (isLockConflict(failure) || !fs::is_regular_file(file_, ec)) {
        Log::error("Preference store {} cannot be opened ({}); keeping preferences in memory only",
                   file_.string(), failure.reason());
        return;
    }
    const fs::path aside = unusedAsideName(file_);
    if (const std::string problem = moveAside(file_, aside); !problem.empty()) {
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
            entry.persisted = true;
            switch (type) {
            case PreferenceType::Int:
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
        return true; // memory only: nothing to persist
    }
    try {
        write(*table_);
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
    if (it != cache_.end() && it->second.persisted && sameValue(it->second.value, value)) {
        return;
    }
    const bool persisted = writeThrough(std::forward<Write>(write));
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

bool PreferenceStore::hasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void PreferenceStore::deleteKey(std::string_view key) {
    const auto it = cache_.find(key);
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
    writeThrough([](PreferenceTable& table) { table.checkpoint(); });
}

} // namespace engine::prefs
