#pragma once

#include "engine/log/Severity.h"

#include <string_view>

namespace engine::log {

// One message as handed to subscribers. The views point into the logger's buffers and are valid
// only for the duration of the subscriber call; copy what you keep.
struct LogEntry {
    Severity severity;
    std::string_view message;
    std::string_view stackTrace; // empty unless traces are on for this severity
};

} // namespace engine::log
