#pragma once

#include <filesystem>

// `climb --export-analytics <file>` and `--export-attribution <file>`: write the analytics or
// attribution queue of the persistent data folder (`dataDir`, empty: the platform's) to `file`
// as JSON lines, one event a line, and report the count. They play nothing and return the
// process exit code: 1 (and no file) when the queue cannot be read or the file written.
int exportAnalyticsQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file);
int exportAttributionQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file);
