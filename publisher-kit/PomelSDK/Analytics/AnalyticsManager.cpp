/*
 * Passes reports on to the internal analytics manager and keeps the level objects it hands out.
 * GetLevel searches the list by key and adds a Level on a miss, so a level's start time survives
 * between calls. The list is static and thus shared by all instances of this component.
 */
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"

#include "engine/reflect/Reflect.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"

namespace Corvane::PomelSDK::Analytics {

using Internal::CorvaneInternal;

CLIMB_REFLECT(AnalyticsManager) {
    type.base<engine::core::Component>();
}

void AnalyticsManager::Initialize() {
    CorvaneInternal::Analytics()->Initialize();
}

// GetLevel(7) and GetLevel("7") share the key "7". The name "07" is a different key with its own
// object, although both report as "Level_0007".
ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    return GetLevel(std::to_string(levelNumber));
}

ILevel& AnalyticsManager::GetLevel(const std::string& levelName) {
    for (const std::unique_ptr<Level>& level : _analyticsLevels) {
        if (level->LevelNumber() == levelName) {
            return *level;
        }
    }
    // The list holds pointers, so references handed out earlier stay valid when the vector grows.
    return *_analyticsLevels.emplace_back(
        std::make_unique<Level>(levelName, *CorvaneInternal::Analytics()));
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
    CorvaneInternal::Analytics()->LevelStarted(levelName);
}

void AnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    CorvaneInternal::Analytics()->LevelPassed(levelName, score);
}

void AnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    CorvaneInternal::Analytics()->LevelFailed(levelName, score);
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    CorvaneInternal::Analytics()->CustomEvent(eventName);
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    CorvaneInternal::Analytics()->CustomEvent(eventName, eventValue);
}

} // namespace Corvane::PomelSDK::Analytics
