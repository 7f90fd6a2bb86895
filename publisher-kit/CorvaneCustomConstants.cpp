/*
 * Exposes the two tuning constants to reflection by their exact field names, on top of the data
 * asset base.
 */
#include "publisher-kit/CorvaneCustomConstants.h"

#include "engine/reflect/Reflect.h"

CLIMB_REFLECT(CorvaneCustomConstants) {
    type.base<engine::core::DataAsset>()
        .field("InterstitialDelay", &CorvaneCustomConstants::InterstitialDelay)
        .field("BannerHeight", &CorvaneCustomConstants::BannerHeight);
}
