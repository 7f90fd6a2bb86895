/*
 * Binds a text name to each tunable of the simulated network through the engine's reflection, so
 * the settings asset that holds this configuration can describe it field by field. Each name
 * repeats its member's spelling, and the defaults stay in the class itself.
 */
#include "services/ads/SimulatedAdNetworkConfig.h"

#include "engine/reflect/Reflect.h"

namespace services::ads {

CLIMB_REFLECT(SimulatedAdNetworkConfig) {
    using C = SimulatedAdNetworkConfig;
    // The member pointer carries the field's type, so double, float and bool members share one
    // chain.
    type.field("initializationDelay", &C::initializationDelay)
        .field("initializationFails", &C::initializationFails)
        .field("bannerLoadTime", &C::bannerLoadTime)
        .field("interstitialLoadTime", &C::interstitialLoadTime)
        .field("rewardedLoadTime", &C::rewardedLoadTime)
        .field("bannerFillRate", &C::bannerFillRate)
        .field("interstitialFillRate", &C::interstitialFillRate)
        .field("rewardedFillRate", &C::rewardedFillRate)
        .field("retryDelay", &C::retryDelay)
        .field("interstitialDuration", &C::interstitialDuration)
        .field("rewardedDuration", &C::rewardedDuration)
        .field("showFailureRate", &C::showFailureRate)
        .field("rewardedCancelRate", &C::rewardedCancelRate)
        .field("rewardedCancelAfter", &C::rewardedCancelAfter)
        .field("impressionRevenue", &C::impressionRevenue);
}

} // namespace services::ads
