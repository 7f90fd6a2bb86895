/*
 * Runs the analytics service on one process-wide State. initialize() opens the event queue, builds
 * an uploader when a usable collector address is set, and reads the remote configuration, all from
 * the settings given to configure() beforehand. Each event call builds a payload and hands it to
 * the recorder; pump() later offers the recorder's queue to the uploader. shutdown() returns the
 * state to its defaults, so the service can be configured and initialised again.
 */
#include "services/analytics/AnalyticsService.h"

#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "services/analytics/CollectorAddress.h"
#include "services/analytics/CollectorUploader.h"
#include "services/analytics/EventPayload.h"
#include "services/analytics/RemoteConfigFile.h"
#include "services/queue/EventRecorder.h"

#include <fmt/format.h>
#include <fstream>
#include <memory>

namespace services::analytics {

namespace fs = std::filesystem;
using engine::log::Log;

namespace {

struct State {
    AnalyticsSettings settings;
    bool requested = false;
    bool initialized = false;
    queue::EventRecorder recorder{"[Analytics]"};
    // Null when no usable collector is set. Declared after the recorder so that it is destroyed
    // first, since its worker must end before the queue goes.
    std::unique_ptr<CollectorUploader> uploader;

    // Once true, it survives a failed reload, and the earlier values in remote stay in use.
    bool remoteReady = false;
    std::optional<RemoteConfigFile> remote;
    engine::device::CallbackList<> remoteListeners;
};

// Outside State: ids stay unique across shutdown(), so a stale id never removes a newer
// listener.
engine::device::SubscriptionId nextListenerId = 1;

State& state() {
    static State instance;
    return instance;
}

fs::path queueFileOf(const AnalyticsSettings& settings) {
    return settings.queueFile.empty() ? engine::device::Application::persistentDataPath() /
                                            AnalyticsService::kQueueFileName
                                      : settings.queueFile;
}

std::string collectorProblem(const AnalyticsSettings& settings) {
    return settings.collectorUrl.empty() ? std::string()
                                         : CollectorAddress::problem(settings.collectorUrl);
}

// Reads the remote configuration file; returns whether it was usable.
bool loadRemoteConfigs(State& s) {
    const fs::path& file = s.settings.remoteConfigFile;
    if (file.empty()) {
        Log::info("[Analytics] No remote configuration file is set; remote configuration stays "
                  "unavailable");
        return false;
    }
    std::string problem;
    std::optional<RemoteConfigFile> loaded = RemoteConfigFile::load(file, problem);
    if (!loaded) {
        Log::warning("[Analytics] Remote configuration {} is not usable ({}); remote "
                     "configuration stays {}",
                     file.string(), problem, s.remoteReady ? "as it was" : "unavailable");
        return false;
    }
    // Values and flag are in place before the listeners run, so a listener that reads a value gets
    // the new one.
    s.remote = std::move(loaded);
    s.remoteReady = true;
    Log::info("[Analytics] Remote configuration loaded: {} values", s.remote->size());
    s.remoteListeners.invoke();
    return true;
}

void record(const std::string& payload) {
    State& s = state();
    // Closed until a successful initialize(): the recorder drops the event with a warning.
    s.recorder.record(payload);
}

// Guards only the first name of an event: an empty second progression part is still passed on to
// the payload, and advertisement events are not checked.
bool acceptName(std::string_view name, std::string_view what) {
    if (name.empty()) {
        Log::warning("[Analytics] A {} event without a name is ignored", what);
        return false;
    }
    return true;
}

} // namespace

void AnalyticsService::configure(AnalyticsSettings settings) {
    // Stores the settings and nothing more: an open queue and an existing uploader are not
    // rebuilt, while reloadRemoteConfigs() and exportQueue() read the new values on their next
    // call.
    state().settings = std::move(settings);
}

const AnalyticsSettings& AnalyticsService::settings() {
    return state().settings;
}

bool AnalyticsService::initialize(std::string_view gameKey, std::string_view secretKey) {
    State& s = state();
    s.requested = true;
    // A repeated call succeeds without looking at its keys; the first accepted pair stays in use.
    if (s.initialized) {
        return true;
    }
    if (gameKey.empty() || secretKey.empty()) {
        Log::error("[Analytics] Not initialised: the {} missing from the configuration",
                   gameKey.empty()
                       ? (secretKey.empty() ? "game key and the secret key are" : "game key is")
                       : "secret key is");
        return false;
    }
    s.recorder.open(queueFileOf(s.settings), s.settings.queueLimits);
    // A refused address does not fail initialize(): without an uploader the events are still
    // recorded and kept in the queue.
    if (const std::string problem = collectorProblem(s.settings); !problem.empty()) {
        Log::error("[Analytics] Collector address refused: {}; events stay queued", problem);
    } else if (!s.settings.collectorUrl.empty()) {
        s.uploader =
            std::make_unique<CollectorUploader>(s.settings, std::string(gameKey), secretKey);
    }
    // Set before the remote configuration is read, so listeners called from there find the service
    // initialised. A missing or unusable file does not change the result.
    s.initialized = true;
    Log::info("[Analytics] Initialised; {} events waiting from earlier runs; {}",
              s.recorder.count(),
              s.uploader ? "sending to the collector" : "no collector, events stay queued");
    loadRemoteConfigs(s);
    return true;
}

bool AnalyticsService::initialize() {
    // Empty keys: true if the service already runs, otherwise the missing keys are logged and only
    // the request is remembered.
    return initialize({}, {});
}

bool AnalyticsService::isInitialized() {
    return state().initialized;
}

bool AnalyticsService::initializeRequested() {
    return state().requested;
}

const std::string& AnalyticsService::sessionId() {
    return state().recorder.sessionId();
}

void AnalyticsService::addProgressionEvent(ProgressionStatus status,
                                           std::string_view progression01) {
    if (acceptName(progression01, "progression")) {
        record(EventPayload::progression(status, progression01, {}, std::nullopt));
    }
}

void AnalyticsService::addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           int score) {
    if (acceptName(progression01, "progression")) {
        record(EventPayload::progression(status, progression01, {}, score));
    }
}

void AnalyticsService::addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           std::string_view progression02) {
    if (acceptName(progression01, "progression")) {
        record(EventPayload::progression(status, progression01, progression02, std::nullopt));
    }
}

void AnalyticsService::addProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                           std::string_view progression02, int score) {
    if (acceptName(progression01, "progression")) {
        record(EventPayload::progression(status, progression01, progression02, score));
    }
}

void AnalyticsService::addDesignEvent(std::string_view eventId) {
    if (acceptName(eventId, "design")) {
        record(EventPayload::design(eventId, std::nullopt, nullptr));
    }
}

void AnalyticsService::addDesignEvent(std::string_view eventId, double value) {
    if (acceptName(eventId, "design")) {
        record(EventPayload::design(eventId, value, nullptr));
    }
}

void AnalyticsService::addDesignEvent(std::string_view eventId, std::optional<double> value,
                                      const CustomFields& fields) {
    if (acceptName(eventId, "design")) {
        record(EventPayload::design(eventId, value, &fields));
    }
}

void AnalyticsService::addAdEvent(AdAction action, AdType type, std::string_view sdkName,
                                  std::string_view placement) {
    record(EventPayload::ad(action, type, sdkName, placement));
}

bool AnalyticsService::isRemoteConfigsReady() {
    return state().remoteReady;
}

engine::device::SubscriptionId
AnalyticsService::onRemoteConfigsUpdated(std::function<void()> listener) {
    State& s = state();
    // Listeners run when a file is loaded, so one added after that hears only of later reloads and
    // should check isRemoteConfigsReady() itself.
    return s.remoteListeners.add(nextListenerId++, std::move(listener));
}

bool AnalyticsService::removeRemoteConfigsListener(engine::device::SubscriptionId id) {
    return state().remoteListeners.remove(id);
}

std::string AnalyticsService::getRemoteConfigsValueAsString(std::string_view key,
                                                            std::string_view defaultValue) {
    const State& s = state();
    // An unready configuration and an unknown key both give the default. The result is a copy, so
    // it outlives a reload that replaces the file object.
    if (s.remoteReady && s.remote) {
        if (const std::string* value = s.remote->find(key)) {
            return *value;
        }
    }
    return std::string(defaultValue);
}

std::string AnalyticsService::getABTestingId() {
    const State& s = state();
    return s.remoteReady && s.remote ? s.remote->abTestingId() : std::string();
}

std::string AnalyticsService::getABTestingVariantId() {
    const State& s = state();
    return s.remoteReady && s.remote ? s.remote->abTestingVariantId() : std::string();
}

bool AnalyticsService::reloadRemoteConfigs() {
    State& s = state();
    // Before initialize() nothing is read or logged. False after it means the file was not usable,
    // not that older values are gone.
    return s.initialized && loadRemoteConfigs(s);
}

void AnalyticsService::pump() {
    State& s = state();
    // Does nothing without a collector or an open queue, so it may be stepped every frame from
    // before initialize().
    if (s.uploader && s.recorder.queue() != nullptr) {
        s.uploader->pump(*s.recorder.queue(), CollectorUploader::Clock::now());
    }
}

std::size_t AnalyticsService::queuedEventCount() {
    return state().recorder.count();
}

UploadStats AnalyticsService::uploadStats() {
    const State& s = state();
    return s.uploader ? s.uploader->stats() : UploadStats{};
}

std::size_t AnalyticsService::droppedEventCount() {
    return state().recorder.dropped();
}

std::optional<std::size_t> AnalyticsService::exportQueue(std::ostream& out) {
    State& s = state();
    return s.recorder.exportJsonLines(out, queueFileOf(s.settings));
}

bool AnalyticsService::exportQueueToFile(const fs::path& file) {
    // Truncates the file at once, so its earlier content is lost even when the export then fails.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::error("[Analytics] The event queue cannot be exported to {}", file.string());
        return false;
    }
    if (!exportQueue(out)) {
        return false;
    }
    // Buffered bytes may fail to reach the disk only here, for example when it is full, so the
    // stream is tested again after the flush.
    out.flush();
    if (!out) {
        Log::error("[Analytics] The event queue cannot be exported to {}", file.string());
        return false;
    }
    return true;
}

void AnalyticsService::shutdown() {
    State& s = state();
    s.uploader.reset(); // joins the worker before the queue goes
    s.recorder.close();
    // Also drops the settings, listeners and remote values, so configure() is needed again before
    // the next initialize(). This assignment moves the recorder before the uploader, which is why
    // the uploader is reset by hand above.
    s = State{};
}

} // namespace services::analytics
