#pragma once

#include "engine/device/CallbackList.h"
#include "services/analytics/AnalyticsSettings.h"
#include "services/analytics/CustomField.h"
#include "services/analytics/EventKinds.h"
#include "services/analytics/UploadStats.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace services::analytics {

// The analytics service the game reports to: progression, design and ad events, remote
// configuration values and the A/B test assignment. Static; main thread only.
//
// Every event is written to the durable queue (EventQueue) before its call returns. When a
// collector address is set, pump() (called every frame, see AnalyticsPump) sends the queue
// in signed batches on a worker thread and deletes events only once the collector has
// acknowledged them. Events arriving before a successful initialize() are dropped (with one
// warning per run).
//
// The game key and the secret key are never written to the log, an error message or an
// export; the secret is kept only inside the request signer.
class AnalyticsService {
public:
    static constexpr std::string_view kQueueFileName = "analytics-queue.sqlite";

    // Takes effect at the next initialize().
    static void configure(AnalyticsSettings settings);
    static const AnalyticsSettings& settings();

    // Opens the queue, starts the collector traffic and reads the remote configuration (which,
    // when valid, marks it ready and raises the updated event before returning). Returns
    // whether the service is initialised; a second call changes nothing. Empty keys are
    // refused.
    static bool initialize(std::string_view gameKey, std::string_view secretKey);
    // For callers that hold no keys (game code asking the service to be up): counts as asked,
    // and is refused as keyless unless an earlier call has initialised the service.
    static bool initialize();
    static bool isInitialized();
    // Whether initialize() has been called at all, successful or not.
    static bool initializeRequested();
    // Random id of this run's session (32 hex digits); empty before initialisation.
    static const std::string& sessionId();

    // Progression: "Start:Level_0001" or, with a second name, "Start:Level_0001:Part_0002".
    static void addProgressionEvent(ProgressionStatus status, std::string_view progression01);
    static void addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                    int score);
    static void addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02);
    static void addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02, int score);
    static void addDesignEvent(std::string_view eventId);
    static void addDesignEvent(std::string_view eventId, double value);
    static void addDesignEvent(std::string_view eventId, std::optional<double> value,
                               const CustomFields& fields);
    static void addAdEvent(AdAction action, AdType type, std::string_view sdkName,
                           std::string_view placement);

    // Remote configuration.
    static bool isRemoteConfigsReady();
    // Raised on the main thread each time the remote configuration has been (re)loaded.
    static engine::device::SubscriptionId onRemoteConfigsUpdated(std::function<void()> listener);
    static bool removeRemoteConfigsListener(engine::device::SubscriptionId id);
    // The remote value of `key`, or `defaultValue` when not ready or not set.
    static std::string getRemoteConfigsValueAsString(std::string_view key,
                                                     std::string_view defaultValue);
    // Empty texts when not ready or not assigned.
    static std::string getABTestingId();
    static std::string getABTestingVariantId();
    // Reads the remote configuration file again; on success raises the updated event. A
    // failed reload keeps the previous values.
    static bool reloadRemoteConfigs();

    // Per-frame step: applies finished sends and starts the next batch when due. Does not
    // allocate while there is nothing to do.
    static void pump();

    static std::size_t queuedEventCount();
    static UploadStats uploadStats();
    // Events refused before initialisation or lost to a failing queue write.
    static std::size_t droppedEventCount();

    // The queue as JSON lines (EventQueue::exportJsonLines): the live queue once initialised,
    // else the queue file of the settings if it exists. Returns the number of lines, or
    // nothing (with one error line) when the queue cannot be read.
    static std::optional<std::size_t> exportQueue(std::ostream& out);
    // Same into a file; false (with one error line) when the queue cannot be read or the file
    // cannot be written.
    static bool exportQueueToFile(const std::filesystem::path& file);

    // Back to the state before initialisation: stops the sender (a send in progress is
    // cancelled and its events stay queued), closes the queue, forgets listeners, settings
    // and flags.
    static void shutdown();
};

} // namespace services::analytics
