/*
 * Forwards design events to the analytics service and keeps one level object per index.
 */
#include "facades/Analytics.h"

#include "services/analytics/AnalyticsService.h"

namespace CorvaneTools::PomelManager {

using services::analytics::AnalyticsService;

void Analytics::CustomEvent(std::string_view eventName) {
    AnalyticsService::addDesignEvent(eventName);
}

void Analytics::CustomEvent(std::string_view eventName, float eventValue) {
    AnalyticsService::addDesignEvent(eventName, eventValue);
}

// The first index is the map key, the second a constructor argument. Map entries do not move, so
// returned references survive later insertions.
LevelEvent& Analytics::GetLevel(int index, std::string_view id) {
    return levelEvents.try_emplace(index, index, id).first->second;
}

} // namespace CorvaneTools::PomelManager
