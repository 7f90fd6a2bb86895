#pragma once

#include "services/queue/QueueLimits.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace services::analytics {

// What the running build tells the analytics service besides its keys (which come from the
// game's configuration at initialisation).
struct AnalyticsSettings {
    // Address batches are POSTed to (https, or http to this machine: CollectorAddress); empty:
    // events are only queued.
    std::string collectorUrl;
    // JSON file with the remote values and the A/B test assignment (RemoteConfigFile);
    // empty: the remote configuration never becomes ready.
    std::filesystem::path remoteConfigFile;
    // Empty: kQueueFileName in the persistent data folder.
    std::filesystem::path queueFile;
    // What the queue keeps of events not yet delivered (with or without a collector).
    queue::QueueLimits queueLimits;

    std::size_t batchSize = 100;
    // Pause after a delivered batch before the next one, unless a full batch is waiting.
    std::chrono::milliseconds flushInterval{5000};
    // Wait after the first failed send; doubled after each further failure up to retryMax.
    std::chrono::milliseconds retryFirst{2000};
    std::chrono::milliseconds retryMax{120000};
    long requestTimeoutMs = 15000;
};

} // namespace services::analytics
