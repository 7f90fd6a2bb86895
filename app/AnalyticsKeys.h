#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The analytics service's keys, read from the game's configuration file:
//   {"AnalyticsGameKey": "...", "AnalyticsSecretKey": "..."}
// The values never appear in a log line or an error message; errors name the file and the
// member only.
struct AnalyticsKeys {
    std::string gameKey;
    std::string secretKey;

    // The keys of `file`; none (with one error logged) when the file can't be read, is not
    // JSON or lacks a non-empty text member.
    static std::optional<AnalyticsKeys> read(const std::filesystem::path& file);
};
