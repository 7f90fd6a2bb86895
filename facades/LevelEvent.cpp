/*
 * Builds the event names of one level and sends them to the analytics service. The constructor
 * fixes index and the optional id, and SetWorld extends indexAndWorld, the label of the money,
 * score, performance and upgrade events; status, time, reset and skip events stay under index.
 * ProgressionStart stores the session play time that ProgressionTime later subtracts, so it has to
 * run before a complete or fail for the time to be that of the level.
 */
#include "facades/LevelEvent.h"

#include "facades/AnalyticsLabels.h"
#include "facades/Analyticss/AnalyticsTime.h"
#include "services/analytics/AnalyticsService.h"

#include <fmt/format.h>

namespace CorvaneTools::PomelManager {

using services::analytics::AnalyticsService;
using services::analytics::ProgressionStatus;

// indexAndWorld copies index, which works because index is declared earlier in the class. Level 5
// starts with "Level_0005" in both.
LevelEvent::LevelEvent(int levelIndex, std::string_view levelId)
    : index(AnalyticsLabels::Numbered("Level_", levelIndex)), indexAndWorld(index) {
    if (!levelId.empty()) {
        id = "LvlId_";
        id += levelId;
        hasId = true;
    }
}

void LevelEvent::SetWorld(int worldIndex) {
    world = AnalyticsLabels::Numbered("World_", worldIndex);
    // Rebuilt from index rather than appended to, so a later world replaces the earlier one: level
    // 5 with world 2, then 3, ends as "Level_0005:World_0003".
    indexAndWorld = index + ":" + world;
    hasWorld = true;
}

StepEvent& LevelEvent::GetStep(int stepIndex) {
    return stepEvents.try_emplace(stepIndex, *this, stepIndex).first->second;
}

void LevelEvent::CustomEvent(std::string_view name) {
    AnalyticsService::addDesignEvent(fmt::format("{}:{}", index, name));
}

void LevelEvent::CustomEvent(std::string_view name, float value) {
    AnalyticsService::addDesignEvent(fmt::format("{}:{}", index, name), value);
}

// A level with an id sends each status twice, once per name, so adding up both names counts one
// attempt two times.
void LevelEvent::progression(ProgressionStatus status) {
    AnalyticsService::addProgressionEvent(status, index);
    if (hasId) {
        AnalyticsService::addProgressionEvent(status, id);
    }
}

void LevelEvent::ProgressionStart() {
    progression(ProgressionStatus::Start);
    // Overwritten by each start, so a retried level is timed from its latest attempt.
    sessionPlaytimeStart = Analyticss::AnalyticsTime::SessionPlaytime();
}

void LevelEvent::ProgressionComplete() {
    progression(ProgressionStatus::Complete);
    ProgressionTime();
}

void LevelEvent::ProgressionFailed() {
    progression(ProgressionStatus::Fail);
    ProgressionTime();
}

// A start at 120 seconds and a fail at 165.5 send 45.5. With no start the stored value is still 0,
// so the whole session's play time is sent.
void LevelEvent::ProgressionTime() {
    AnalyticsService::addDesignEvent("Time:" + index, Analyticss::AnalyticsTime::SessionPlaytime() -
                                                          sessionPlaytimeStart);
}

void LevelEvent::Reset() {
    AnalyticsService::addDesignEvent("Reset:" + index);
}

void LevelEvent::Skip() {
    AnalyticsService::addDesignEvent("Skip:" + index);
}

void LevelEvent::Money(float value, float valueInWallet) {
    AnalyticsService::addDesignEvent("ClaimableMoney:" + indexAndWorld, value);
    AnalyticsService::addDesignEvent("TotalMoney:" + indexAndWorld, valueInWallet);
}

void LevelEvent::Score(float value) {
    AnalyticsService::addDesignEvent("Score:" + indexAndWorld, value);
}

void LevelEvent::Progression(float value) {
    AnalyticsService::addDesignEvent("Progression:" + indexAndWorld, value);
}

// The value is part of the event name, so each distinct value makes a separate event: "Jumps" with
// 3 on level 5 gives "PlayerPerformance:Level_0005:Jumps:3".
void LevelEvent::PlayerPerformance(std::string_view name, int value) {
    AnalyticsService::addDesignEvent(
        fmt::format("PlayerPerformance:{}:{}:{}", indexAndWorld, name, value));
}

void LevelEvent::PlayerPerformance(std::string_view name, float value) {
    // Shortest text that reads back as the same float, with a '.' whatever the locale.
    AnalyticsService::addDesignEvent(
        fmt::format("PlayerPerformance:{}:{}:{}", indexAndWorld, name, value));
}

void LevelEvent::PlayerPerformance(std::string_view name, std::string_view value) {
    AnalyticsService::addDesignEvent(
        fmt::format("PlayerPerformance:{}:{}:{}", indexAndWorld, name, value));
}

// The name leads and "Lvl" is joined to it: "Speed" at upgrade level 4 on level 5 gives
// "SpeedLvl:Level_0005:4".
void LevelEvent::IncrementalUpgrade(std::string_view name, int level) {
    AnalyticsService::addDesignEvent(fmt::format("{}Lvl:{}:{}", name, indexAndWorld, level));
}

void LevelEvent::IncrementalOfflineReward(float value) {
    AnalyticsService::addDesignEvent("OfflineReward:" + indexAndWorld, value);
}

} // namespace CorvaneTools::PomelManager
