/*
 * Holds the kit's managers and configuration assets in one static registry that is filled as a
 * whole on first access. The four accessors run ensureInitialized and then hand out a raw pointer
 * without ownership, so a manager pointer kept by a caller dangles after Reset, or after
 * UseAdvertisement for the advertisement manager. Reset empties the registry in a fixed order and
 * lets the next access build it again.
 */
#include "publisher-kit/Internal/CorvaneInternal.h"

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/object/Ref.h"
#include "publisher-kit/CorvaneCustomConstants.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"

namespace Corvane::Internal {

namespace {

struct Registry {
    bool initialized = false;
    bool initializing = false;
    std::unique_ptr<Analytics::AnalyticsManager> analytics;
    std::unique_ptr<Advertisement::AdvertisementManager> advertisement;
    engine::object::Ref<Configuration::GameInfos> configurationObject;
    engine::object::Ref<CorvaneCustomConstants> configurationConstants;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

CorvaneCustomConstants* loadConstants() {
    if (auto* loaded = engine::assets::Resources::load<CorvaneCustomConstants>(
            CorvaneCustomConstants::kResourceName)) {
        return loaded;
    }
    // With neither the resource nor a world, the constants stay null, and the finished
    // initialisation is not repeated until Reset, so callers must check for null.
    engine::core::World* world = engine::core::World::currentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    auto& fresh = world->createDataAsset<CorvaneCustomConstants>();
    fresh.notifyLoaded();
    return &fresh;
}

// While it runs, accesses from the objects it builds see what is already there.
void ensureInitialized() {
    Registry& r = registry();
    // The second flag stops recursion: an adapter being created that asks for Analytics() gets the
    // finished manager, while Advertisement() still gives null.
    if (r.initialized || r.initializing) {
        return;
    }
    r.initializing = true;
    r.configurationObject = engine::assets::Resources::load<Configuration::GameInfos>(
        Configuration::GameInfos::kResourceName);
    r.configurationConstants = loadConstants();
    r.analytics = std::make_unique<Analytics::AnalyticsManager>();
    r.advertisement = std::make_unique<Advertisement::AdvertisementManager>(
        Advertisement::AdvertisementSetting::CreateConfiguredAdapter());
    r.initializing = false;
    r.initialized = true;
}

} // namespace

Analytics::AnalyticsManager* CorvaneInternal::Analytics() {
    ensureInitialized();
    return registry().analytics.get();
}

Advertisement::AdvertisementManager* CorvaneInternal::Advertisement() {
    ensureInitialized();
    return registry().advertisement.get();
}

Configuration::GameInfos* CorvaneInternal::ConfigurationObject() {
    ensureInitialized();
    return registry().configurationObject.get();
}

CorvaneCustomConstants* CorvaneInternal::ConfigurationConstants() {
    ensureInitialized();
    return registry().configurationConstants.get();
}

void CorvaneInternal::Reset() {
    Registry& r = registry();
    // The adapter may call back into the registry while it goes away.
    auto advertisement = std::move(r.advertisement);
    // Both managers leave the registry before either is destroyed, while initialized keeps its
    // value. A call back during teardown therefore gets null instead of building a new set.
    auto analytics = std::move(r.analytics);
    advertisement.reset();
    // The public level objects report to the internal analytics manager going here.
    PomelSDK::Analytics::AnalyticsManager::ForgetLevels();
    analytics.reset();
    r = Registry{};
}

void CorvaneInternal::UseAdvertisement(
    std::unique_ptr<Advertisement::AdvertisementManager> manager) {
    // Filling the registry first matters: otherwise the next access would initialise and overwrite
    // the manager given here.
    ensureInitialized();
    registry().advertisement = std::move(manager);
}

} // namespace Corvane::Internal
