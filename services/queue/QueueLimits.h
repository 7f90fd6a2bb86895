#pragma once

#include <chrono>
#include <cstddef>

namespace services::queue {

// How much of what it could not hand on an event queue keeps, so that a queue nothing empties
// (no collector, a collector out of reach, a service that only records) stays bounded.
// At about 400 events a game hour, the defaults hold some 25 hours of play (2 to 3 MB).
struct QueueLimits {
    // At least 1. Once a new event makes the queue hold more, the oldest events go, down to a
    // tenth below the limit, in one delete and one logged warning with the count.
    std::size_t maxEvents = 10000;
    // Events recorded longer ago are deleted when the queue opens (one warning with the count).
    std::chrono::days maxAge{30};
};

} // namespace services::queue
