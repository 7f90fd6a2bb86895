#include "CorvaneTools/ads-analytics/AdsAnalyticsTypes.h"

#include "CorvaneTools/ads-analytics/Analyticss/AnalyticsTime.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerAdsAnalyticsTypes() {
    engine::reflect::registerTypes<PomelManager::Analyticss::AnalyticsTime>();
}

} // namespace CorvaneTools
