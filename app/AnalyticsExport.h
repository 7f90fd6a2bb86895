#pragma once

#include <filesystem>

// `climb --export-analytics <file>`: writes the analytics queue of the persistent data folder
// (`dataDir`, empty: the platform's) to `file` as JSON lines, one event a line, and reports the
// count. Plays nothing. Returns the process exit code.
int exportAnalyticsQueue(const std::filesystem::path& dataDir, const std::filesystem::path& file);
