#pragma once

#include <filesystem>

namespace services::attribution {

// What the running build tells the attribution service besides its key.
struct AttributionSettings {
    // Empty: AttributionService::kQueueFileName in the persistent data folder.
    std::filesystem::path queueFile;
};

} // namespace services::attribution
