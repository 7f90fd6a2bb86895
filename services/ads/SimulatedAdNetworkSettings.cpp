/*
 * Reflects the settings asset on top of its DataAsset base and fetches the network configuration
 * from it by resource name.
 */
#include "services/ads/SimulatedAdNetworkSettings.h"

#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"

namespace services::ads {

CLIMB_REFLECT(SimulatedAdNetworkSettings) {
    type.base<engine::core::DataAsset>().field("network", &SimulatedAdNetworkSettings::network);
}

SimulatedAdNetworkConfig SimulatedAdNetworkSettings::loadConfig() {
    const auto* settings =
        engine::assets::Resources::load<SimulatedAdNetworkSettings>(kResourceName);
    // Returned by value, so the caller's configuration does not depend on the asset's lifetime.
    return settings != nullptr ? settings->network : SimulatedAdNetworkConfig{};
}

} // namespace services::ads
