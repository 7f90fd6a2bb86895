/*
 * Passes each analytics event to the registered adapters in turn. The service manager is owned
 * here and registered at construction; the attribution component belongs to a scene object and
 * joins in Initialize if it is found. Events go through each, which skips an attribution component
 * that has been destroyed. Initialize also sends the install event once per installation, as
 * remembered in the preferences, then a session event, and finally activates the social service.
 */
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "publisher-kit/Internal/Analytics/AnalyticsServiceManager.h"
#include "publisher-kit/Internal/Analytics/AttributionManager.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/social/SocialService.h"

namespace Corvane::Internal::Analytics {

using engine::log::Log;
using engine::prefs::Prefs;
using services::social::SocialService;

namespace {

// The attribution adapter on the object SDKSetup made for it, if that object exists.
AttributionManager* findAttributionManager() {
    // Having no world is treated like having no attribution object: Initialize logs a warning and
    // goes on without it.
    engine::core::World* world = engine::core::World::currentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    for (AttributionManager* manager :
         world->findAll<AttributionManager>(engine::core::FindMode::IncludeInactive)) {
        // The name decides, so an AttributionManager placed on another object is passed over.
        // Inactive objects are searched too.
        if (manager->sceneObject().name() == AttributionManager::kObjectName) {
            return manager;
        }
    }
    return nullptr;
}

// The social service takes its application id from the kit's configuration unless the app
// configured it already.
void configureSocial() {
    if (!SocialService::appIds().empty()) {
        return;
    }
    if (const Configuration::GameInfos* infos = CorvaneInternal::ConfigurationObject()) {
        const std::string& appId = infos->GetConfigurationForCurrentPlatform().SocialAppId;
        // An empty id is not passed on, which leaves the social service unconfigured.
        if (!appId.empty()) {
            SocialService::configure({{appId}});
        }
    }
}

} // namespace

// Registered first, so the service manager receives each event before the attribution adapter. The
// list holds plain pointers and owns nothing.
AnalyticsManager::AnalyticsManager()
    : serviceManager_(std::make_unique<AnalyticsServiceManager>()) {
    _analyticsManagers.push_back(serviceManager_.get());
}

// Defined here, where AnalyticsServiceManager is a complete type, as deleting it through the
// unique_ptr requires.
AnalyticsManager::~AnalyticsManager() = default;

// Anything that is not the service manager is taken to be the attribution adapter and judged by
// _attributionManager. A third kind of adapter would need its own test here.
bool AnalyticsManager::isLive(const IAnalyticsManager* adapter) const {
    // The attribution component goes with its object; a destroyed one is skipped.
    return adapter == serviceManager_.get() || _attributionManager;
}

// A destroyed adapter stays in the list and is skipped, so its pointer is compared but not
// followed. The list must not grow during this loop; Initialize adds to it before its own pass.
template <class Report>
void AnalyticsManager::each(Report report) const {
    for (IAnalyticsManager* adapter : _analyticsManagers) {
        if (isLive(adapter)) {
            report(*adapter);
        }
    }
}

// A snapshot: the attribution pointer in it is good only while that component lives, so callers
// should ask again rather than keep the result.
std::vector<IAnalyticsManager*> AnalyticsManager::Adapters() const {
    std::vector<IAnalyticsManager*> live;
    each([&](IAnalyticsManager& adapter) { live.push_back(&adapter); });
    return live;
}

void AnalyticsManager::Initialize() {
    if (initialized_) {
        return;
    }
    // Set before any work, so a repeated call neither registers the attribution adapter twice nor
    // sends a second session event.
    initialized_ = true;
    if (AttributionManager* attribution = findAttributionManager()) {
        _attributionManager = attribution;
        _analyticsManagers.push_back(attribution);
    } else {
        Log::warning("[AnalyticsManager] The attribution object is missing; attribution reports "
                     "are not sent");
    }
    each([](IAnalyticsManager& adapter) { adapter.Initialize(); });
    // Runs after the adapters are initialized, so they are ready for the events. On a first run
    // the stored value is 0: the install event is sent, 1 is stored and the session event follows.
    // The next run reads 1 and sends the session event alone. Storing comes after sending, so a
    // run that ends in between sends the install event again next time.
    if (!AppInstalledFired()) {
        ApplicationInstalled();
        Prefs::setInt(AppInstallEventKey(), 1);
    }
    ApplicationSession();
    activateSocial();
}

// If the service is already running it is activated at once. Otherwise it is configured first,
// then initialized, and activated from the callback on success. That callback captures nothing, so
// it does not depend on this manager still existing.
void AnalyticsManager::activateSocial() {
    if (SocialService::isInitialized()) {
        SocialService::activateApp();
        return;
    }
    configureSocial();
    SocialService::initialize([](bool succeeded) {
        if (succeeded) {
            SocialService::activateApp();
        } else {
            Log::warning("[AnalyticsManager] Failed to initialize the social SDK");
        }
    });
}

bool AnalyticsManager::AppInstalledFired() const {
    return Prefs::getInt(AppInstallEventKey(), 0) == 1;
}

// Before Initialize only the service manager is in the list, so an event sent that early does not
// reach the attribution adapter.
void AnalyticsManager::InterstitialShowed(const std::string& impressionData,
                                          const std::string& adUnit, const std::string& countryCode,
                                          const std::string& networkName) {
    each([&](IAnalyticsManager& a) {
        a.InterstitialShowed(impressionData, adUnit, countryCode, networkName);
    });
}

void AnalyticsManager::RewardVideoValidated(const std::string& impressionData,
                                            const std::string& adUnit,
                                            const std::string& countryCode,
                                            const std::string& networkName) {
    each([&](IAnalyticsManager& a) {
        a.RewardVideoValidated(impressionData, adUnit, countryCode, networkName);
    });
}

void AnalyticsManager::BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                                    const std::string& countryCode,
                                    const std::string& networkName) {
    each([&](IAnalyticsManager& a) {
        a.BannerLoaded(impressionData, adUnit, countryCode, networkName);
    });
}

void AnalyticsManager::ApplicationInstalled() {
    each([](IAnalyticsManager& a) { a.ApplicationInstalled(); });
}

void AnalyticsManager::ApplicationSession() {
    each([](IAnalyticsManager& a) { a.ApplicationSession(); });
}

void AnalyticsManager::SendAttResult(const std::string& eventName) {
    each([&](IAnalyticsManager& a) { a.SendAttResult(eventName); });
}

// Capturing by reference is enough in these methods because each calls the lambda before it
// returns; a deferred report would need copies.
void AnalyticsManager::LevelStarted(const std::string& levelName) {
    each([&](IAnalyticsManager& a) { a.LevelStarted(levelName); });
}

void AnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    each([&](IAnalyticsManager& a) { a.LevelPassed(levelName, score); });
}

void AnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    each([&](IAnalyticsManager& a) { a.LevelFailed(levelName, score); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    each([&](IAnalyticsManager& a) { a.CustomEvent(eventName); });
}

// Kept apart from the overload without a value, so that an event with none is not passed to the
// adapters as one with a value of 0.
void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    each([&](IAnalyticsManager& a) { a.CustomEvent(eventName, eventValue); });
}

} // namespace Corvane::Internal::Analytics
