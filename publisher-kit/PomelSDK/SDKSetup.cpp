#include "publisher-kit/PomelSDK/SDKSetup.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "publisher-kit/Internal/Analytics/AttributionManager.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "services/analytics/AnalyticsPump.h"

namespace Corvane::PomelSDK {

namespace {

bool sceneObjectNamed(const char* name) {
    for (auto* transform : engine::core::World::current().findAll<engine::core::Transform>(
             engine::core::FindMode::IncludeInactive)) {
        if (transform->sceneObject().name() == name) {
            return true;
        }
    }
    return false;
}

// Straight into the kept-across-loads scene: before the first scene there is no other scene
// to hold it.
engine::core::SceneObject& persistentObject(const char* name) {
    engine::core::World& world = engine::core::World::current();
    return world.createSceneObject(name, &world.scenes().persistentScene());
}

} // namespace

void SDKSetup::SetupSDK() {
    // 1. Once per run.
    if (sceneObjectNamed(CorvaneSDK::kObjectName)) {
        return;
    }
    // 2. The attribution service's object with its adapter, which the internal analytics
    // manager finds by name when the kit's object below initialises it.
    engine::core::SceneObject& attribution =
        persistentObject(Internal::Analytics::AttributionManager::kObjectName);
    attribution.keepAcrossLoads();
    attribution.addComponent<Internal::Analytics::AttributionManager>();

    // 3. The kit's own object.
    engine::core::SceneObject& sdk = persistentObject(CorvaneSDK::kObjectName);
    sdk.keepAcrossLoads();
    sdk.addComponent<CorvaneSDK>();

    // 4. The analytics service's object with the service's own component, which steps it
    // every frame.
    engine::core::SceneObject& analytics = persistentObject(kAnalyticsObjectName);
    analytics.keepAcrossLoads();
    analytics.addComponent<services::analytics::AnalyticsPump>();
}

} // namespace Corvane::PomelSDK
