#pragma once

#include "engine/prefs/SqliteError.h"

#include <filesystem>
#include <string>

namespace engine::prefs {

// Moves a database file that cannot be used out of the way, so that a fresh one can take its
// place while the old one stays for inspection. The -wal and -shm files go with it: a log left
// under the old name would be replayed into the fresh database.
class DatabaseQuarantine {
public:
    struct Result {
        std::filesystem::path aside; // where the file went
        std::string problem;         // empty when it was moved
    };

    // Renames file (and its -wal/-shm files) to "<file>.corrupt-<UTC time>[-n]", a name no file
    // holds yet.
    static Result moveAside(const std::filesystem::path& file);

    // Whether a failed open means the file is worth moving aside: not when another connection
    // holds it (it may be perfectly healthy) and not when it is no regular file.
    static bool isDamage(const SqliteError& failure, const std::filesystem::path& file);
};

} // namespace engine::prefs
