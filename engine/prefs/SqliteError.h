#pragma once

#include <stdexcept>
#include <string>

namespace engine::prefs {

// A failed SQLite call: the result code (primary or extended), SQLite's own explanation
// (reason) and what() = "<what was being done>: <reason>".
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& context, const std::string& reason)
        : std::runtime_error(context + ": " + reason), code_(code), reason_(reason) {}

    int code() const { return code_; }
    const std::string& reason() const { return reason_; }
    // The primary result code, e.g. SQLITE_CORRUPT for SQLITE_CORRUPT_VTAB.
    int primaryCode() const { return code_ & 0xff; }

private:
    int code_;
    std::string reason_;
};

} // namespace engine::prefs
