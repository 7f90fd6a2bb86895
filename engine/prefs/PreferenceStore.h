#pragma once

#include "engine/prefs/PreferenceTable.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine::prefs {

// Typed key/value preferences backed by one SQLite file.
//
// Reads come from an in-memory copy loaded at open and never touch the disk. Each setter writes
// through at once (one prepared autocommit statement into the write-ahead log, no flush), so a
// value is kept once the setter returns even if the process is killed right after. Setting a
// value a key already holds costs no disk write.
//
// Values keep their type: asking for an int of a key that holds a float or string yields the
// default. A file that is not a readable preference database is renamed to
// "<file>.corrupt-<UTC time>" with one error logged, and the store starts empty. If no file can
// be used at all the store logs one error and keeps values in memory until it is destroyed.
// Nothing here throws for a bad or missing file.
class PreferenceStore {
public:
    // Opens or creates the store at file, creating its folders as needed.
    explicit PreferenceStore(std::filesystem::path file);
    // A store that keeps values in memory only.
    static PreferenceStore inMemory();

    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    ~PreferenceStore();

    void setInt(std::string_view key, int value);
    int getInt(std::string_view key, int defaultValue = 0) const;
    void setFloat(std::string_view key, float value);
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setString(std::string_view key, std::string_view value);
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Retries writes that failed, and folds the write-ahead log into the main file once it has
    // grown past a few hundred KB (that flushes the disk twice; a shorter log is left for the
    // next open). Values are already safe without it, so call it at calm moments (pause, level
    // end, quitting) to keep the log short.
    void save();

    // False when values live in memory only.
    bool isPersistent() const { return table_.has_value(); }
    const std::filesystem::path& file() const { return file_; }
    std::size_t size() const { return cache_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool persisted = false; // false if the write to disk failed
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    PreferenceStore() = default;

    void open();
    void recover(const SqliteError& failure);
    void loadCache();
    template <typename T>
    const T* find(std::string_view key) const;
    template <typename T, typename Write>
    void set(std::string_view key, const T& value, Write&& write);
    // Runs a disk write, logging the first of a run of failures; false if it failed.
    template <typename Write>
    bool writeThrough(Write&& write);

    std::filesystem::path file_;
    std::optional<PreferenceTable> table_;
    Cache cache_;
    bool writesFailing_ = false;
};

} // namespace engine::prefs
