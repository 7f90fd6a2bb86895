#include "AppBootstrap.h"

#include "AnalyticsKeys.h"
#include "CorvaneTools/ToolkitStartup.h"
#include "CorvaneTools/ToolkitTypes.h"
#include "_Game/Scripts/GameTypes.h"
#include "demo/DemoComponents.h"
#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "services/ServiceTypes.h"
#include "services/analytics/AnalyticsPump.h"
#include "services/analytics/AnalyticsService.h"

using engine::log::Log;
using services::analytics::AnalyticsService;

AppBootstrap::AppBootstrap(RunOptions options) : options_(std::move(options)) {}

AppBootstrap::~AppBootstrap() {
    finish();
}

bool AppBootstrap::prepare() {
    namespace device = engine::device;
    if (!options_.dataDir.empty()) {
        device::Application::setPersistentDataPath(options_.dataDir);
    }
    engine::math::Random::seedShared(options_.seed);
    store_ = std::make_unique<engine::prefs::PreferenceStore>(
        device::Application::persistentDataPath() / "prefs.sqlite");
    engine::prefs::Prefs::install(store_.get());

    engine::registerEngineTypes();
    services::registerServiceTypes();
    CorvaneTools::registerToolkitTypes();
    registerGameTypes();
    demo::registerDemoTypes();

    CorvaneTools::installToolkitStartup();
    if (!engine::core::StartupHooks::has("climb.AnalyticsPump")) {
        engine::core::StartupHooks::add("climb.AnalyticsPump", [] {
            auto& holder = engine::core::SceneObject::create("AnalyticsService");
            holder.addComponent<services::analytics::AnalyticsPump>();
            holder.keepAcrossLoads();
        });
    }
    return startAnalytics();
}

bool AppBootstrap::startAnalytics() {
    std::filesystem::path config = options_.analyticsConfig;
    if (config.empty()) {
        // The build's own configuration; without one the service stays off.
        config = options_.assetsDir / "config" / "analytics.json";
        std::error_code error;
        if (!std::filesystem::is_regular_file(config, error)) {
            Log::info("analytics: no configuration at {}; the service stays off", config.string());
            return true;
        }
    }
    std::optional<AnalyticsKeys> keys = AnalyticsKeys::read(config);
    if (!keys) {
        return false;
    }
    services::analytics::AnalyticsSettings settings;
    settings.collectorUrl = options_.collectorUrl;
    settings.remoteConfigFile = options_.remoteValues;
    AnalyticsService::configure(settings);
    const bool started = AnalyticsService::initialize(keys->gameKey, keys->secretKey);
    keys.reset();
    if (!started) {
        Log::error("analytics: the service did not start (configuration {})", config.string());
    }
    return started;
}

std::optional<std::string> AppBootstrap::startEngine(engine::core::Engine& engine) {
    try {
        engine.useAssets(options_.assetsDir);
        if (!options_.inputScript.empty()) {
            engine.playInputScript(options_.inputScript);
        }
    } catch (const std::exception& error) {
        Log::error(error.what());
        return std::nullopt;
    }
    std::string scene =
        options_.scene.empty() ? engine.world().scenes().scenePathByBuildIndex(0) : options_.scene;
    if (scene.empty()) {
        Log::error("no scene to play: {} lists none",
                   (options_.assetsDir / "BuildScenes.json").string());
        return std::nullopt;
    }
    engine::core::StartupHooks::runPending();
    return scene;
}

void AppBootstrap::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    AnalyticsService::shutdown();
    if (store_) {
        store_->save();
        engine::prefs::Prefs::install(nullptr);
        store_.reset();
    }
}
