#pragma once

#include "engine/log/Log.h"
#include "engine/log/Severity.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

// A copy of one logged message, owned by the capture.
struct CapturedLogEntry {
    Severity severity;
    std::string message;
    std::string stackTrace;
};

// Test helper: records every message logged while it is alive and keeps stderr quiet meanwhile.
// Unsubscribes and restores the previous stderr setting on destruction. Nest captures LIFO.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<CapturedLogEntry>& entries() const { return entries_; }
    std::size_t count(Severity severity) const;
    // True if some message of that severity contains the text.
    bool contains(Severity severity, std::string_view text) const;
    // All messages of that severity, in order.
    std::vector<std::string> messages(Severity severity) const;
    void clear() { entries_.clear(); }

private:
    std::vector<CapturedLogEntry> entries_;
    SubscriptionId id_;
    bool stderrWasEnabled_;
};

} // namespace engine::log
