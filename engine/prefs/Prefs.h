#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <string>
#include <string_view>

namespace engine::prefs {

// Static access to the game's preferences: every call forwards to current().
//
// The engine installs its store at start-up with Prefs::install(&store) and uninstalls it
// (install(nullptr)) before the store is destroyed. Until then, and after, calls go to a
// process-wide in-memory store, so code and tests that run without set-up work, but those
// values are never written to disk.
class Prefs {
public:
    // The store must outlive its installation; nullptr returns to the in-memory fallback.
    static void install(PreferenceStore* store);
    // The installed store, or the in-memory fallback.
    static PreferenceStore& current();

    static void setInt(std::string_view key, int value) { current().setInt(key, value); }
    static int getInt(std::string_view key, int defaultValue = 0) {
        return current().getInt(key, defaultValue);
    }
    static void setFloat(std::string_view key, float value) { current().setFloat(key, value); }
    static float getFloat(std::string_view key, float defaultValue = 0.0f) {
        return current().getFloat(key, defaultValue);
    }
    static void setString(std::string_view key, std::string_view value) {
        current().setString(key, value);
    }
    static std::string getString(std::string_view key, std::string_view defaultValue = "") {
        return current().getString(key, defaultValue);
    }
    static bool hasKey(std::string_view key) { return current().hasKey(key); }
    static void deleteKey(std::string_view key) { current().deleteKey(key); }
    static void deleteAll() { current().deleteAll(); }
    static void save() { current().save(); }
};

} // namespace engine::prefs
