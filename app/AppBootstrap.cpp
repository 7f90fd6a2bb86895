#include "AppBootstrap.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "_Game/Scripts/GameTypes.h"
#include "demo/DemoComponents.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Cloner.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "facades/AdsAnalyticsStartup.h"
#include "facades/Advertisement.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "publisher-kit/PublisherKitStartup.h"
#include "publisher-kit/PublisherKitTypes.h"
#include "services/ServiceTypes.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/CollectorAddress.h"
#include "services/attribution/AttributionService.h"

#include <fmt/core.h>

using engine::assets::Resources;
using engine::core::StartupHooks;
using engine::log::Log;
using services::analytics::AnalyticsService;

namespace {

constexpr const char* kAdvertisementTemplate = "Advertisement";

// The facade comes from its packaged template, which gives it the loading panel shown while a
// full-screen advertisement opens; without the template it is made bare.
void startAdvertisement() {
    using CorvaneTools::PomelManager::Advertisement;
    // A facade already in the world is kept, so no second one is cloned beside it.
    if (engine::core::World::current().findFirst<Advertisement>() == nullptr) {
        if (auto* original = Resources::load<engine::core::SceneObject>(kAdvertisementTemplate)) {
            engine::assets::Cloner::instantiate(*original);
        } else {
            Log::warning("advertisement: no template \"{}\"; the facade has no loading panel",
                         kAdvertisementTemplate);
        }
    }
    // Reached whether the facade was found, cloned or left to `Instance`; if that yields nothing,
    // initialisation is skipped.
    if (auto advertisement = Advertisement::Instance()) {
        advertisement->Initialize();
    }
}

} // namespace

AppBootstrap::AppBootstrap(RunOptions options) : options_(std::move(options)) {}

// Covers runners that return early without calling `finish` themselves.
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

    registerTypes();

    Corvane::Internal::Advertisement::AdvertisementSetting::OverrideKind(options_.adNetwork);
    if (!prepareAnalytics()) {
        return false;
    }
    installStartup();
    return true;
}

void AppBootstrap::registerTypes() {
    engine::registerEngineTypes();
    services::registerServiceTypes();
    CorvaneTools::registerToolkitTypes();
    Corvane::registerPublisherKitTypes();
    registerGameTypes();
    demo::registerDemoTypes();
}

bool AppBootstrap::prepareAnalytics() {
    // The kit initialises the service with its configured keys before the first scene; what
    // the service needs beyond the keys is the run's.
    services::analytics::AnalyticsSettings settings;
    settings.collectorUrl = options_.collectorUrl;
    if (!settings.collectorUrl.empty()) {
        if (const std::string problem =
                services::analytics::CollectorAddress::problem(settings.collectorUrl);
            !problem.empty()) {
            Log::error("--collector: {}", problem);
            return false;
        }
    }
    settings.remoteConfigFile = options_.remoteValues;
    AnalyticsService::configure(settings);
    if (options_.analyticsConfig.empty()) {
        return true;
    }
    analyticsKeys_ = AnalyticsKeys::read(options_.analyticsConfig);
    return analyticsKeys_.has_value();
}

// Hooks run in the order they are added: the toolkit's singletons and data assets, the keys
// given on the command line, the kit's set-up (which initialises analytics with the keys of
// its configuration), then the host's part, initialising the advertisement facade.
void AppBootstrap::installStartup() {
    CorvaneTools::installAdsAnalyticsStartup();
    // The hook captures `this`, so the bootstrap must still exist when the pending hooks run.
    if (analyticsKeys_ && !StartupHooks::has("climb.AnalyticsKeys")) {
        StartupHooks::add("climb.AnalyticsKeys", [this] { useAnalyticsKeys(); });
    }
    Corvane::installPublisherKitStartup();
    if (!StartupHooks::has("climb.Advertisement")) {
        StartupHooks::add("climb.Advertisement", [] { startAdvertisement(); });
    }
}

// The keys file replaces the analytics keys of every platform's configuration, so that the
// service and the integration checker both see the keys the run was given.
void AppBootstrap::useAnalyticsKeys() {
    using Corvane::Internal::CorvaneInternal;
    // The hook is added only when keys were read. Clearing the member here means the bootstrap
    // stops holding them even on the early return below.
    AnalyticsKeys keys = std::move(*analyticsKeys_);
    analyticsKeys_.reset();
    Corvane::Internal::Configuration::GameInfos* infos = CorvaneInternal::ConfigurationObject();
    if (infos == nullptr) {
        Log::warning("analytics: no kit configuration to take the keys of {}",
                     options_.analyticsConfig.string());
        return;
    }
    for (auto* configuration : {&infos->IosConfiguration, &infos->AndroidConfiguration}) {
        configuration->AnalyticsGameKey = keys.gameKey;
        configuration->AnalyticsSecretKey = keys.secretKey;
    }
}

std::optional<std::string> AppBootstrap::startEngine(engine::runtime::Engine& engine) {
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
    if (options_.headless || !options_.screenshot.empty()) {
        simulatedClock_.emplace();
        simulatedClockScope_.emplace(*simulatedClock_);
    }
    StartupHooks::runPending();
    return scene;
}

int AppBootstrap::playScene(engine::runtime::Engine& engine, const std::string& scene,
                            const std::function<void()>& afterFrame) {
    auto load = engine.world().scenes().loadSceneAsync(scene);
    int exitCode = 0;
    long long frame = 0;
    while (!engine::device::Application::quitRequested() &&
           (!options_.frames || frame < *options_.frames)) {
        engine.runFrame();
        ++frame;
        if (load->isDone() && load->failed()) {
            exitCode = 1;
            break;
        }
        if (afterFrame) {
            afterFrame();
        }
    }
    fmt::print("played {} frames ({:.2f} s of game time) of scene '{}'\n", frame,
               engine::time::Time::time(), scene);
    return exitCode;
}

void AppBootstrap::stopEngine() {
    engine::device::Application::notifyQuitting();
    // The kit's adapters run on the engine's routines and objects.
    Corvane::Internal::CorvaneInternal::Reset();
    // The scope was built on the clock, so it goes first. In a run without simulated time both are
    // empty and the resets do nothing.
    simulatedClockScope_.reset();
    simulatedClock_.reset();
}

void AppBootstrap::finish() {
    // The destructor calls this again after an explicit call; the flag turns the repeat into a
    // no-op.
    if (finished_) {
        return;
    }
    finished_ = true;
    services::attribution::AttributionService::shutdown();
    AnalyticsService::shutdown();
    if (store_) {
        // Uninstalled before release, so `Prefs` is not left pointing at a destroyed store.
        // `store_` is null when `prepare` was not called.
        store_->save();
        engine::prefs::Prefs::install(nullptr);
        store_.reset();
    }
}
