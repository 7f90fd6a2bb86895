/*
 * Sets a database file aside under a timestamped name and judges whether a failed open warrants
 * it. The caller asks isDamage first; moveAside then picks a free name, renames the main file and
 * carries its companions along. Filesystem failures come back as error codes and end up in
 * Result::problem.
 */
#include "engine/prefs/DatabaseQuarantine.h"

#include <ctime>
#include <fmt/format.h>
#include <sqlite3.h>
#include <string_view>
#include <system_error>

namespace engine::prefs {

namespace fs = std::filesystem;

namespace {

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

// Companions count too: a leftover "-wal" under a candidate name would otherwise pair up with the
// file moved there.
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

// The stamp has one-second resolution, so a second move within that second gets "-2", the next
// "-3".
fs::path unusedAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcTimestamp());
    fs::path candidate = base;
    for (int n = 2; anyFileExists(candidate); ++n) {
        candidate = withSuffix(base, fmt::format("-{}", n));
    }
    return candidate;
}

} // namespace

DatabaseQuarantine::Result DatabaseQuarantine::moveAside(const fs::path& file) {
    Result result{unusedAsideName(file), {}};
    std::error_code ec;
    fs::rename(file, result.aside, ec);
    if (ec) {
        result.problem = ec.message();
        return result;
    }
    // The suffix goes after the whole new name, as in "prefs.db.corrupt-20250102T030405Z-wal",
    // because SQLite finds a log by its database's name.
    for (const auto suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) {
            continue;
        }
        fs::rename(companion, withSuffix(result.aside, suffix), ec);
        // One that can't be moved must at least not be replayed into the fresh file.
        if (ec && !fs::remove(companion, ec)) {
            result.problem = companion.string() + ": " + ec.message();
            return result;
        }
    }
    return result;
}

bool DatabaseQuarantine::isDamage(const SqliteError& failure, const fs::path& file) {
    const bool lockConflict =
        failure.primaryCode() == SQLITE_BUSY || failure.primaryCode() == SQLITE_LOCKED;
    std::error_code ec;
    // A missing file, or one whose status can't be read, yields false here.
    return !lockConflict && fs::is_regular_file(file, ec);
}

} // namespace engine::prefs
