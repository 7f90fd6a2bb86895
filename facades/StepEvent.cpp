/*
 * Turns the events of one step of a level into AnalyticsService calls labelled with the level's
 * index and the step's own. Progression events pass the two labels as separate arguments, design
 * events as one colon-joined string. ProgressionStart records the session play time that the two
 * ending calls subtract, so it has to run before them. The level is held by raw pointer and must
 * outlive the step.
 */
#include "facades/StepEvent.h"

#include "facades/AnalyticsLabels.h"
#include "facades/Analyticss/AnalyticsTime.h"
#include "facades/LevelEvent.h"
#include "services/analytics/AnalyticsService.h"

#include <fmt/format.h>

namespace CorvaneTools::PomelManager {

using services::analytics::AnalyticsService;
using services::analytics::ProgressionStatus;

StepEvent::StepEvent(LevelEvent& level, int stepIndex)
    : levelEvent(&level), index(AnalyticsLabels::Numbered("Part_", stepIndex)) {}

std::string StepEvent::levelAndStep() const {
    return levelEvent->index + ":" + index;
}

void StepEvent::CustomEvent(std::string_view name) {
    AnalyticsService::addDesignEvent(fmt::format("{}:{}", levelAndStep(), name));
}

void StepEvent::CustomEvent(std::string_view name, float value) {
    AnalyticsService::addDesignEvent(fmt::format("{}:{}", levelAndStep(), name), value);
}

void StepEvent::ProgressionStart() {
    AnalyticsService::addProgressionEvent(ProgressionStatus::Start, levelEvent->index, index);
    sessionPlaytimeStart = Analyticss::AnalyticsTime::SessionPlaytime();
}

void StepEvent::ProgressionComplete() {
    AnalyticsService::addProgressionEvent(ProgressionStatus::Complete, levelEvent->index, index);
    ProgressionTime();
}

void StepEvent::ProgressionFailed() {
    AnalyticsService::addProgressionEvent(ProgressionStatus::Fail, levelEvent->index, index);
    ProgressionTime();
}

// A start at 12.0 and an end at 20.5 send 8.5. Without ProgressionStart the subtracted value is
// still 0, so the full session play time is sent.
void StepEvent::ProgressionTime() {
    AnalyticsService::addDesignEvent("Time:" + levelAndStep(),
                                     Analyticss::AnalyticsTime::SessionPlaytime() -
                                         sessionPlaytimeStart);
}

void StepEvent::Reset() {
    AnalyticsService::addDesignEvent("Reset:" + levelAndStep());
}

void StepEvent::Skip() {
    AnalyticsService::addDesignEvent("Skip:" + levelAndStep());
}

} // namespace CorvaneTools::PomelManager
