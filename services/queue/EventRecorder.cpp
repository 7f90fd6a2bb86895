/*
 * Stamps payloads with a session id and the time, appends them to an event queue, and turns
 * database errors from writes, trims and exports into log lines and return values. open() comes
 * first: it picks the queue, trims it by age and then by count, and draws the session id that
 * record() stores with the events. If the file cannot be used, a queue in memory takes its place
 * and its events end with the run. Exporting also works without an open queue, from a stored file.
 */
#include "services/queue/EventRecorder.h"

#include "engine/log/Log.h"
#include "engine/prefs/DatabaseQuarantine.h"
#include "engine/prefs/SqliteError.h"
#include "engine/time/WallClock.h"

#include <chrono>
#include <fmt/format.h>
#include <random>
#include <system_error>

namespace services::queue {

namespace fs = std::filesystem;
using engine::log::Log;
using engine::prefs::DatabaseQuarantine;
using engine::prefs::SqliteError;

EventRecorder::EventRecorder(std::string logPrefix) : prefix_(std::move(logPrefix)) {}

void EventRecorder::open(const fs::path& file, QueueLimits limits) {
    // A second open() changes nothing: the queue, limits and session id stay until close().
    if (queue_) {
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error is not examined: if the folder is still missing, opening the file fails and
        // openQueue() falls back to memory.
        fs::create_directories(file.parent_path(), ec);
    }
    queue_.emplace(openQueue(file));
    limits_ = limits;
    // Needs limits_ set above. Expired events go first so that they do not count against the
    // limit: with a limit of 100 and 120 events, 30 of them expired, 90 remain and no recent event
    // is dropped.
    dropExpired();
    if (queue_->count() > limits_.maxEvents) {
        dropOverflow();
    }
    sessionId_ = newSessionId();
    writesFailing_ = false;
}

EventQueue EventRecorder::openQueue(const fs::path& file) {
    constexpr std::string_view kInMemory = "events are kept in memory only for this run";
    try {
        return EventQueue(file);
    } catch (const SqliteError& failure) {
        // Only damage justifies replacing the file. After another kind of error it stays in place,
        // with its events, for a later run.
        if (!DatabaseQuarantine::isDamage(failure, file)) {
            Log::error("{} Event queue {} cannot be opened ({}); {}", prefix_, file.string(),
                       failure.reason(), kInMemory);
            return EventQueue::inMemory();
        }
        const auto [aside, problem] = DatabaseQuarantine::moveAside(file);
        if (!problem.empty()) {
            Log::error("{} Event queue {} is unreadable ({}) and cannot be moved aside ({}); {}",
                       prefix_, file.string(), failure.reason(), problem, kInMemory);
            return EventQueue::inMemory();
        }
        try {
            // Opened before logging, so that the message about starting empty is written only once
            // the new queue exists.
            EventQueue fresh(file);
            Log::error("{} Event queue {} is unreadable ({}); moved aside to {}; starting empty",
                       prefix_, file.string(), failure.reason(), aside.string());
            return fresh;
        } catch (const SqliteError& e) {
            Log::error("{} Event queue {} is unreadable ({}); moved aside to {}; a fresh queue "
                       "failed too ({}); {}",
                       prefix_, file.string(), failure.reason(), aside.string(), e.reason(),
                       kInMemory);
            return EventQueue::inMemory();
        }
    }
}

void EventRecorder::close() {
    queue_.reset();
    sessionId_.clear();
}

bool EventRecorder::record(std::string_view payload) {
    if (!queue_) {
        ++dropped_;
        if (!warnedClosed_) {
            warnedClosed_ = true;
            Log::warning("{} Events sent before the service is initialised are dropped", prefix_);
        }
        return false;
    }
    try {
        queue_->append(sessionId_, unixMillisNow(), payload);
        // A successful append re-arms the error message: of ten failures in a row the first is
        // logged, while dropped_ counts all ten.
        writesFailing_ = false;
        // The event is stored by now. dropOverflow() handles its own SqliteError, so a failed trim
        // does not report this event as lost.
        if (queue_->count() > limits_.maxEvents) {
            dropOverflow();
        }
        return true;
    } catch (const SqliteError& e) {
        ++dropped_;
        if (!writesFailing_) {
            writesFailing_ = true;
            Log::error("{} An event cannot be written to the queue ({}); it is lost", prefix_,
                       e.reason());
        }
        return false;
    }
}

void EventRecorder::dropExpired() {
    // The queue stores times in milliseconds, so the age is converted: 7 days become 604,800,000
    // ms. An event exactly at the cutoff is kept.
    const auto maxAgeMs = std::chrono::duration_cast<std::chrono::milliseconds>(limits_.maxAge);
    try {
        if (const std::size_t dropped =
                queue_->dropRecordedBefore(unixMillisNow() - maxAgeMs.count());
            dropped > 0) {
            Log::warning("{} Dropped {} queued events older than {} days", prefix_, dropped,
                         limits_.maxAge.count());
        }
    } catch (const SqliteError& e) {
        Log::error("{} Old events cannot be dropped from the queue ({})", prefix_, e.reason());
    }
}

// Down to a tenth below the limit, so that a full queue deletes (and logs) once per many events
// rather than at every one.
void EventRecorder::dropOverflow() {
    // With a limit of 1000, keep is 900: event 1001 triggers dropping 101, and the next trim comes
    // 101 events later. Below a limit of 10 the integer division gives 0, so a full queue trims at
    // each new event.
    const std::size_t keep = limits_.maxEvents - limits_.maxEvents / 10;
    try {
        const std::size_t dropped = queue_->dropOldest(keep);
        Log::warning("{} The event queue holds more than {} events: dropped the oldest {}", prefix_,
                     limits_.maxEvents, dropped);
    } catch (const SqliteError& e) {
        Log::error("{} The event queue holds more than {} events and cannot be trimmed ({})",
                   prefix_, limits_.maxEvents, e.reason());
    }
}

std::optional<std::size_t> EventRecorder::exportJsonLines(std::ostream& out,
                                                          const fs::path& storedFile) {
    try {
        if (queue_) {
            return queue_->exportJsonLines(out);
        }
        std::error_code ec;
        if (!fs::is_regular_file(storedFile, ec)) {
            // A missing file is an empty export, not a failure; nullopt stands for a database
            // error.
            return 0;
        }
        // Goes through the same checks as a live queue, but a damaged file is reported here and
        // not moved aside.
        EventQueue stored(storedFile);
        return stored.exportJsonLines(out);
    } catch (const SqliteError& e) {
        Log::error("{} The event queue cannot be exported ({})", prefix_, e.reason());
        return std::nullopt;
    }
}

std::string EventRecorder::newSessionId() {
    std::random_device device;
    // Zero padding keeps the id at 32 hex digits: a draw of 0x2a is written as 0000002a.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
}

// Used for both the stored times and the expiry cutoff, which keeps the two comparable.
std::int64_t EventRecorder::unixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               engine::time::WallClock::utcNow().time_since_epoch())
        .count();
}

} // namespace services::queue
