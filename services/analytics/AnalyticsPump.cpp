/*
 * Forwards the engine's per-frame update to the static analytics service, holding no state of its
 * own.
 */
#include "services/analytics/AnalyticsPump.h"

#include "engine/reflect/Reflect.h"
#include "services/analytics/AnalyticsService.h"

namespace services::analytics {

CLIMB_REFLECT(AnalyticsPump) {
    type.base<engine::core::Component>();
}

void AnalyticsPump::onUpdate() {
    AnalyticsService::pump();
}

} // namespace services::analytics
