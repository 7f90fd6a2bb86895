#pragma once

#include "engine/core/DataAsset.h"
#include "services/ads/SimulatedAdNetworkConfig.h"

namespace services::ads {

// The simulated network's behaviour as a packaged resource ("SimulatedAdNetwork").
class SimulatedAdNetworkSettings : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(SimulatedAdNetworkSettings);

    static constexpr const char* kResourceName = "SimulatedAdNetwork";

    SimulatedAdNetworkConfig network;

    // The resource's configuration, or the defaults when there is none.
    static SimulatedAdNetworkConfig loadConfig();
};

} // namespace services::ads
