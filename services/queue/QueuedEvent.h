#pragma once

#include <cstdint>
#include <string>

namespace services::queue {

// One row of the event queue.
struct QueuedEvent {
    std::int64_t seq = 0;    // unique in the queue file, increasing, never reused
    std::string sessionId;   // the session that recorded it
    std::int64_t timeMs = 0; // Unix time in milliseconds (UTC) when it was recorded
    std::string payload;     // the event as JSON text (see EventPayload)

    // Appends {"seq":1,"session_id":"...","time":1700000000000,"event":<payload>}: the form
    // of an event in exports and collector batches.
    void appendJson(std::string& out) const;
};

} // namespace services::queue
