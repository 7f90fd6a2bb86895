#pragma once

#include "facades/StepEvent.h"
#include "services/analytics/EventKinds.h"

#include <map>
#include <string>
#include <string_view>

namespace CorvaneTools::PomelManager {

// The analytics of one level, sent straight to the analytics service: progression events
// under "Level_0005" (and the level's own id "LvlId_<id>" when it has one), a "Time:" event
// of session play time after each complete or fail, and level-scoped design events (money,
// score and performance under "Level_0005" or "Level_0005:World_0002" once a world is set).
// Made and kept by Analytics::GetLevel; never copied (its steps point back at it).
class LevelEvent {
public:
    LevelEvent(int levelIndex, std::string_view levelId);
    LevelEvent(const LevelEvent&) = delete;
    LevelEvent& operator=(const LevelEvent&) = delete;

    // world = "World_" + four-digit index; money, score and performance labels include it.
    void SetWorld(int worldIndex);
    // The registered step of that index, or a new one.
    StepEvent& GetStep(int stepIndex);

    // Design event "<index>:<name>" (with the value).
    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, float value);
    // Progression Start under index (and id); the level's play time starts now.
    void ProgressionStart();
    // Progression Complete / Fail under index (and id), then ProgressionTime().
    void ProgressionComplete();
    void ProgressionFailed();
    // Design event "Time:<index>": session play time since the level's start.
    void ProgressionTime();
    // Design events "Reset:<index>" / "Skip:<index>".
    void Reset();
    void Skip();
    // "ClaimableMoney:<indexAndWorld>" (value), "TotalMoney:<indexAndWorld>" (valueInWallet).
    void Money(float value, float valueInWallet);
    // "Score:<indexAndWorld>" / "Progression:<indexAndWorld>" with the value.
    void Score(float value);
    void Progression(float value);
    // "PlayerPerformance:<indexAndWorld>:<name>:<value>", without a value.
    void PlayerPerformance(std::string_view name, int value);
    void PlayerPerformance(std::string_view name, float value);
    void PlayerPerformance(std::string_view name, std::string_view value);
    // "<name>Lvl:<indexAndWorld>:<level>".
    void IncrementalUpgrade(std::string_view name, int level);
    // "OfflineReward:<indexAndWorld>" with the value.
    void IncrementalOfflineReward(float value);

    std::string index; // "Level_" + four-digit level index
    std::string id;    // "LvlId_" + the level's id, when it has one
    bool hasId = false;
    std::string world;         // "World_" + four-digit world index, once set
    std::string indexAndWorld; // label of money, score and performance events
    bool hasWorld = false;
    std::map<int, StepEvent> stepEvents;
    float sessionPlaytimeStart = 0.0f;

private:
    void progression(services::analytics::ProgressionStatus status);
};

} // namespace CorvaneTools::PomelManager
