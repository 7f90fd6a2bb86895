#pragma once

#include <cstddef>
#include <string_view>

namespace engine::log {

// How serious a log message is, in increasing order.
enum class Severity { Info, Warning, Error, Exception, Assertion };

inline constexpr std::size_t kSeverityCount = 5;

// Lower-case name used in the stderr prefix, e.g. "warning".
constexpr std::string_view severityName(Severity severity) {
    switch (severity) {
    case Severity::Info:
        return "info";
    case Severity::Warning:
        return "warning";
    case Severity::Error:
        return "error";
    case Severity::Exception:
        return "exception";
    case Severity::Assertion:
        return "assertion";
    }
    return "unknown";
}

} // namespace engine::log
