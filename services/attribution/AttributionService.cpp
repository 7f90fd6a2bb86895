/*
 * Keeps one process-wide State behind static methods that record named events in a local queue and
 * report the outcome of starting to a receiver. initialize() opens the queue, start() stores an
 * answer and pump() delivers it later, so the receiver is not called from inside start().
 * sendEvent() turns a name and its values into one JSON text for the recorder, even before
 * start(). configure() has to come before initialize(), which reads the queue path and limits when
 * it opens the queue.
 */
#include "services/attribution/AttributionService.h"

#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "services/attribution/AttributionReceiver.h"
#include "services/queue/EventRecorder.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace services::attribution {

namespace fs = std::filesystem;
using engine::log::Log;

namespace {

// An answer owed to the receiver, delivered by pump().
struct PendingAnswer {
    bool started = false;
    std::string failure;
};

struct State {
    AttributionSettings settings;
    queue::EventRecorder recorder{"[Attribution]"};
    // Only whether a key and an app id were given: this stand-in sends nothing, so it keeps
    // neither.
    bool hasKey = false;
    bool hasAppId = false;
    AttributionReceiver* receiver = nullptr;
    bool stopped = true;
    // Separate from stopped, which is also true before the first start(). Events are still
    // recorded then; they are ignored only after an explicit stop().
    bool stoppedByCaller = false;
    bool warnedIgnored = false;
    // Holds one answer at most: a newer one set before pump() runs replaces it.
    std::optional<PendingAnswer> pending;
};

State& state() {
    static State instance;
    return instance;
}

// Shared by initialize() and exportQueue(), so both resolve the same settings to the same file.
fs::path queueFileOf(const AttributionSettings& settings) {
    return settings.queueFile.empty() ? engine::device::Application::persistentDataPath() /
                                            AttributionService::kQueueFileName
                                      : settings.queueFile;
}

std::string payloadOf(std::string_view name, const EventValues& values) {
    nlohmann::ordered_json json;
    json["name"] = name;
    // Created up front so that an event without values still carries "values":{}.
    json["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        json["values"][key] = value;
    }
    // Invalid UTF-8 must not make the event unrecordable: it is replaced.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

void AttributionService::configure(AttributionSettings settings) {
    state().settings = std::move(settings);
}

void AttributionService::initialize(std::string_view apiKey, AttributionReceiver* receiver) {
    State& s = state();
    s.hasKey = !apiKey.empty();
    s.receiver = receiver;
    // The key flag and receiver are already replaced here, so a second call can supply a key that
    // was missing at first. The open queue keeps its file and limits.
    if (s.recorder.isOpen()) {
        return;
    }
    s.recorder.open(queueFileOf(s.settings), s.settings.queueLimits);
    if (s.hasKey) {
        Log::info("[Attribution] Initialised; {} events recorded so far", s.recorder.count());
    } else {
        Log::warning("[Attribution] Initialised without an API key: events are recorded, but the "
                     "service cannot start");
    }
}

bool AttributionService::isInitialized() {
    return state().recorder.isOpen();
}

void AttributionService::setAppId(std::string_view appId) {
    state().hasAppId = !appId.empty();
}

bool AttributionService::hasAppId() {
    return state().hasAppId;
}

void AttributionService::removeReceiver(const AttributionReceiver* receiver) {
    State& s = state();
    // The comparison keeps a late call for an old receiver from clearing a newer one.
    if (s.receiver == receiver) {
        s.receiver = nullptr;
    }
}

void AttributionService::start() {
    State& s = state();
    if (!s.recorder.isOpen() || !s.hasKey) {
        const char* reason =
            s.recorder.isOpen() ? "no API key is configured" : "the service is not initialised";
        Log::error("[Attribution] Not started: {}", reason);
        s.pending = PendingAnswer{false, reason};
        return;
    }
    // A repeated start() owes no second answer: start(), start(), pump() calls
    // onInstallAttribution once. After stop(), a start() is answered again.
    if (!s.stopped) {
        return;
    }
    s.stopped = false;
    s.stoppedByCaller = false;
    s.pending = PendingAnswer{true, {}};
    Log::info("[Attribution] Started");
}

bool AttributionService::isStopped() {
    return state().stopped;
}

void AttributionService::stop() {
    State& s = state();
    // Before any start() this does nothing, so stoppedByCaller stays false and events go on being
    // recorded.
    if (!s.stopped) {
        s.stopped = true;
        s.stoppedByCaller = true;
        Log::info("[Attribution] Stopped");
    }
}

void AttributionService::sendEvent(std::string_view name, const EventValues& values) {
    State& s = state();
    if (name.empty()) {
        Log::warning("[Attribution] An event without a name is ignored");
        return;
    }
    if (s.stoppedByCaller) {
        // Logged once until shutdown(); starting and stopping again does not repeat it.
        if (!s.warnedIgnored) {
            s.warnedIgnored = true;
            Log::info("[Attribution] Events sent while the service is stopped are ignored");
        }
        return;
    }
    s.recorder.record(payloadOf(name, values));
}

void AttributionService::pump() {
    State& s = state();
    if (!s.pending) {
        return;
    }
    const PendingAnswer answer = std::move(*s.pending);
    // Cleared before the callback, so a receiver that calls start() from inside it leaves a new
    // answer for the next pump() instead of having it erased.
    s.pending.reset();
    // Without a receiver the answer is discarded, not kept for one set later.
    if (s.receiver == nullptr) {
        return;
    }
    if (answer.started) {
        s.receiver->onInstallAttribution(EventValues{{"install_type", "organic"}});
    } else {
        s.receiver->onAttributionFailed(answer.failure);
    }
}

std::size_t AttributionService::queuedEventCount() {
    return state().recorder.count();
}

std::size_t AttributionService::droppedEventCount() {
    return state().recorder.dropped();
}

std::optional<std::size_t> AttributionService::exportQueue(std::ostream& out) {
    State& s = state();
    return s.recorder.exportJsonLines(out, queueFileOf(s.settings));
}

void AttributionService::shutdown() {
    State& s = state();
    s.recorder.close();
    // Replacing the whole State also discards an undelivered answer and lets the one-time message
    // about ignored events appear again.
    s = State{};
}

} // namespace services::attribution
