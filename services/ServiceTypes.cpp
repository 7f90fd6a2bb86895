/*
 * Registers the analytics component, then the advertisement enums together with the simulated
 * network's configuration and settings; RewardResult comes from AdFormat.h.
 */
#include "services/ServiceTypes.h"

#include "engine/reflect/Reflect.h"
#include "services/ads/AdFormat.h"
#include "services/ads/SimulatedAdNetworkConfig.h"
#include "services/ads/SimulatedAdNetworkSettings.h"
#include "services/analytics/AnalyticsPump.h"

namespace services {

void registerServiceTypes() {
    engine::reflect::registerTypes<analytics::AnalyticsPump>();
    engine::reflect::registerTypes<ads::AdFormat, ads::RewardResult, ads::SimulatedAdNetworkConfig,
                                   ads::SimulatedAdNetworkSettings>();
}

} // namespace services
