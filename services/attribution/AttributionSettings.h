#pragma once

#include "services/queue/QueueLimits.h"

#include <filesystem>

namespace services::attribution {

// What the running build tells the attribution service besides its key.
struct AttributionSettings {
    // Empty: AttributionService::kQueueFileName in the persistent data folder.
    std::filesystem::path queueFile;
    // What the queue keeps: this stand-in sends nothing, so only the limits ever empty it.
    queue::QueueLimits queueLimits;
};

} // namespace services::attribution
