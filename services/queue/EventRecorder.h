#pragma once

#include "services/queue/EventQueue.h"
#include "services/queue/QueueLimits.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace services::queue {

// What a service keeps of the events it is given: the durable queue they go into before the
// call returns, the id of this run's session, and the count of events that could not be kept.
// Shared by the services that record events locally. Main thread only.
class EventRecorder {
public:
    // Every line it logs starts with `logPrefix` (e.g. "[Analytics]").
    explicit EventRecorder(std::string logPrefix);

    // Opens (creating it and its folder when needed) the queue file and starts a new session.
    // A damaged file is moved aside (engine::prefs::DatabaseQuarantine) and a fresh queue
    // starts in its place, with one error logged. When no file can be used (locked by another
    // process, not a regular file, a fresh one fails too) one error is logged and the events
    // are kept in memory for this run only. The queue then keeps to `limits` (QueueLimits):
    // events past the age go at once, the oldest go whenever it grows past the count.
    // Opening an open recorder changes nothing.
    void open(const std::filesystem::path& file, QueueLimits limits = {});
    void close();
    bool isOpen() const { return queue_.has_value(); }

    // Appends one event stamped with the session and the wall clock's UTC time (Unix ms).
    // Closed: the event is dropped (one warning for the recorder's life). A failing write
    // loses the event (one error per run of failures). Returns whether it was kept.
    bool record(std::string_view payload);

    // The open queue, or null.
    EventQueue* queue() { return queue_ ? &*queue_ : nullptr; }
    // 32 hex digits; empty while closed.
    const std::string& sessionId() const { return sessionId_; }
    std::size_t count() const { return queue_ ? queue_->count() : 0; }
    // Events refused while closed or lost to a failing write.
    std::size_t dropped() const { return dropped_; }

    // The queue as JSON lines (EventQueue::exportJsonLines): the open queue, else `storedFile`
    // when that file exists (a missing one gives 0 lines). Returns the number of lines; a
    // queue that cannot be read logs one error and gives nothing. Never moves a file aside.
    std::optional<std::size_t> exportJsonLines(std::ostream& out,
                                               const std::filesystem::path& storedFile);

    static std::string newSessionId();
    static std::int64_t unixMillisNow();

private:
    EventQueue openQueue(const std::filesystem::path& file);
    void dropExpired();
    void dropOverflow();

    std::string prefix_;
    std::optional<EventQueue> queue_;
    QueueLimits limits_;
    std::string sessionId_;
    std::size_t dropped_ = 0;
    bool warnedClosed_ = false;
    bool writesFailing_ = false;
};

} // namespace services::queue
