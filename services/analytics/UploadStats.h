#pragma once

#include <cstddef>

namespace services::analytics {

// Counters of the collector traffic since initialisation.
struct UploadStats {
    std::size_t batchesSent = 0;
    std::size_t batchesAcknowledged = 0;
    std::size_t failedSends = 0;     // no answer, a non-2xx status or an unusable answer
    std::size_t eventsDelivered = 0; // accepted by the collector and deleted from the queue
    std::size_t eventsRejected = 0;  // refused for good by the collector and deleted
};

} // namespace services::analytics
