#pragma once

#include "services/attribution/AttributionSettings.h"
#include "services/attribution/EventValues.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace services::attribution {

class AttributionReceiver;

// Our stand-in for the attribution SDK: named events with text values, recorded for the
// attribution of installs and ad revenue. Static; main thread only.
//
//   AttributionService::initialize(apiKey, &receiver);   // key from the game's configuration
//   AttributionService::start();                         // answers at the next pump()
//   AttributionService::sendEvent("af_app_session", {{"af_session", ""}});
//
// Every event is written to a durable local queue (services/queue) before sendEvent returns;
// exportQueue() gives it as JSON lines, one per event:
//   {"seq":1,"session_id":"...","time":<Unix ms>,"event":{"name":"af_app_session",
//    "values":{"af_session":""}}}
// The API key and the application id are never written to the log, an error or an export.
class AttributionService {
public:
    static constexpr std::string_view kQueueFileName = "attribution-queue.sqlite";

    // Takes effect at the next initialize().
    static void configure(AttributionSettings settings);

    // Opens the queue; events are recorded from now on. `receiver` (may be null) gets the
    // answers to start(). An empty key is accepted (the game may have no configuration) but
    // start() then fails. A second call only replaces the key and the receiver.
    static void initialize(std::string_view apiKey, AttributionReceiver* receiver);
    static bool isInitialized();
    // The application id the service reports under on platforms that need one.
    static void setAppId(std::string_view appId);
    static bool hasAppId();
    // Forgets `receiver` if it is the one set (call before it is destroyed).
    static void removeReceiver(const AttributionReceiver* receiver);

    // Starts the service: no longer stopped, and the receiver hears onInstallAttribution at
    // the next pump(). Without initialisation or without a key it stays stopped and the
    // receiver hears onAttributionFailed.
    static void start();
    // Stopped until started, and again after stop(); events sent after stop() are ignored.
    static bool isStopped();
    static void stop();

    // Records the event (values may be empty). Ignored with a warning when nameless; dropped
    // (one warning) before initialise.
    static void sendEvent(std::string_view name, const EventValues& values);

    // Delivers the answers owed to the receiver. Call once per frame on the main thread.
    static void pump();

    static std::size_t queuedEventCount();
    static std::size_t droppedEventCount();
    // The queue as JSON lines: the live one once initialised, else the queue file of the
    // settings if it exists. Returns the number of lines, or nothing (with one error line)
    // when the queue cannot be read.
    static std::optional<std::size_t> exportQueue(std::ostream& out);

    // Back to the state before initialisation (tests): closes the queue, forgets the
    // receiver, the key, the settings and the flags.
    static void shutdown();
};

} // namespace services::attribution
