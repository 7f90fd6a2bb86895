#include "publisher-kit/PomelSDK/SDKSetup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"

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

} // namespace

void SDKSetup::SetupSDK() {
    // 1. Once per run.
    if (sceneObjectNamed(CorvaneSDK::kObjectName)) {
        return;
    }
    // TODO(kit-analytics) step 2: the attribution service's object with its adapter component,
    // kept across loads.

    // 3. The kit's own object.
    engine::core::SceneObject& sdk = engine::core::SceneObject::create(CorvaneSDK::kObjectName);
    sdk.keepAcrossLoads();
    sdk.addComponent<CorvaneSDK>();

    // TODO(kit-analytics) step 4: the analytics service SDK's object with its own component,
    // kept across loads.
}

} // namespace Corvane::PomelSDK
