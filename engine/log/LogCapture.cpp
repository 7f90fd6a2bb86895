/*
 * Records log messages by subscribing a lambda that copies each entry into entries_, which the
 * query methods then scan linearly. Copying is essential because the entry's views expire when the
 * callback returns. The lambda holds this, which ties the subscription to the object's address.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>

namespace engine::log {

ScopedLogCapture::ScopedLogCapture()
    : id_(Log::subscribe([this](const LogEntry& entry) {
          entries_.push_back(
              {entry.severity, std::string(entry.message), std::string(entry.stackTrace)});
      })),
      stderrWasEnabled_(Log::stderrEnabled()) {
    // Runs after the old setting was saved. With nested captures the inner one saves false and
    // restores false; the outer one then restores the original value.
    Log::setStderrEnabled(false);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::unsubscribe(id_);
    Log::setStderrEnabled(stderrWasEnabled_);
}

std::size_t ScopedLogCapture::count(Severity severity) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [severity](const CapturedLogEntry& e) { return e.severity == severity; }));
}

// Both conditions must hold for the same entry. The match is case-sensitive, and an empty text
// matches any message of that severity.
bool ScopedLogCapture::contains(Severity severity, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const CapturedLogEntry& e) {
        return e.severity == severity && e.message.find(text) != std::string::npos;
    });
}

std::vector<std::string> ScopedLogCapture::messages(Severity severity) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.severity == severity) {
            out.push_back(e.message);
        }
    }
    return out;
}

} // namespace engine::log
