/*
 * Assembles the kit's public components on one object and makes them reachable through static
 * references, so game code needs no scene lookup.
 */
#include "publisher-kit/PomelSDK/CorvaneSDK.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "publisher-kit/PomelSDK/Advertisement/AdvertisementManager.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"
#include "publisher-kit/PomelSDK/CrossPromotion.h"

namespace Corvane::PomelSDK {

CLIMB_REFLECT(CorvaneSDK) {
    type.base<engine::core::Component>();
}

void CorvaneSDK::onCreate() {
    engine::core::SceneObject& object = sceneObject();
    object.addComponent<CrossPromotion>();
    auto& advertisement = object.addComponent<Advertisement::AdvertisementManager>();
    auto& analytics = object.addComponent<Analytics::AnalyticsManager>();
    advertisement_ = advertisement;
    analytics_ = analytics;
    // All three references are set before either Initialize runs, so code reached from those calls
    // can already use them.
    instance_ = *this;
    advertisement.Initialize();
    analytics.Initialize();
}

} // namespace Corvane::PomelSDK
