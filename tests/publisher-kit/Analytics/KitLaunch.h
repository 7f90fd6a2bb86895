#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/device/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"
#include "publisher-kit/PublisherKitStartup.h"
#include "publisher-kit/PublisherKitTypes.h"
#include "services/ServiceTypes.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"
#include "services/social/SocialService.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kit_analytics_test {

// One run of the game as far as the kit is concerned: preferences and service queues in
// `dataDir`, an engine reading `assetsDir` at a 0.25 s frame step, the kit's start-up run
// before the first scene. Two launches in a row on the same folder are two app launches.
class KitLaunch {
public:
    static std::filesystem::path repositoryAssets() {
        return std::filesystem::path(CLIMB_SOURCE_DIR) / "assets";
    }

    explicit KitLaunch(const std::filesystem::path& dataDir,
                       const std::filesystem::path& assetsDir = repositoryAssets())
        : previousDataPath_(engine::device::Application::persistentDataPath()),
          store_((resetServices(), engine::device::Application::setPersistentDataPath(dataDir),
                  dataDir / "prefs.sqlite")),
          engine_(std::make_unique<engine::time::FixedStepClock>(0.25)) {
        engine::prefs::Prefs::install(&store_);
        engine_.useAssets(assetsDir);
        Corvane::registerPublisherKitTypes();
        services::registerServiceTypes();
        engine::core::StartupHooks::clear();
        Corvane::installPublisherKitStartup();
        engine::core::StartupHooks::runPending();
    }
    ~KitLaunch() {
        engine::core::StartupHooks::clear();
        resetServices();
        engine::prefs::Prefs::install(nullptr);
        engine::device::Application::setPersistentDataPath(previousDataPath_);
    }
    KitLaunch(const KitLaunch&) = delete;
    KitLaunch& operator=(const KitLaunch&) = delete;

    engine::runtime::Engine& engine() { return engine_; }
    void frames(int count) { engine_.runFrames(count); }

    // The event ids queued by the analytics service, with their values when they have one
    // ("AppLaunch=2").
    static std::vector<std::string> analyticsEvents() {
        std::ostringstream out;
        services::analytics::AnalyticsService::exportQueue(out);
        std::vector<std::string> ids;
        for (const auto& line : services::analytics::test::parseLines(out.str())) {
            const auto& event = line.at("event");
            std::string id = event.value("event_id", std::string());
            if (id.empty()) { // an ad event
                id = "ad:" + event.value("action", std::string()) + ":" +
                     event.value("ad_type", std::string());
            }
            if (event.contains("score")) {
                id += " score=" + event.at("score").dump();
            }
            if (event.contains("value")) {
                id += "=" + event.at("value").dump();
            }
            ids.push_back(id);
        }
        return ids;
    }
    // The attribution service's events: {"event": {"name": ..., "values": {...}}} per line.
    static std::vector<nlohmann::json> attributionEvents() {
        std::ostringstream out;
        services::attribution::AttributionService::exportQueue(out);
        std::vector<nlohmann::json> events;
        for (const auto& line : services::analytics::test::parseLines(out.str())) {
            events.push_back(line.at("event"));
        }
        return events;
    }

private:
    // Everything a process would start without.
    static void resetServices() {
        services::analytics::AnalyticsService::shutdown();
        services::attribution::AttributionService::shutdown();
        services::social::SocialService::shutdown();
        Corvane::PomelSDK::Analytics::AnalyticsManager::ForgetLevels();
        Corvane::Internal::CorvaneInternal::Reset();
    }

    std::filesystem::path previousDataPath_;
    engine::prefs::PreferenceStore store_;
    engine::runtime::Engine engine_;
};

} // namespace kit_analytics_test
