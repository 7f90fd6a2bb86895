#pragma once

#include "engine/core/Component.h"
#include "publisher-kit/PomelSDK/Analytics/Level.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::PomelSDK::Analytics {

// The kit's public analytics manager, a component on the "CorvaneSDK" object
// (CorvaneSDK::Analytics()). Hands out one level object per level number or name and forwards
// every report to the internal analytics manager.
class AnalyticsManager : public engine::core::Component {
public:
    CLIMB_REFLECTED(AnalyticsManager);

    // The internal manager's Initialize (install and session reports, social activation).
    void Initialize();

    // The level object registered under the number's decimal text, or a new one.
    ILevel& GetLevel(int levelNumber);
    // The level object registered under the name, or a new one.
    ILevel& GetLevel(const std::string& levelName);

    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    // Every level object made so far, for the whole run.
    static inline std::vector<std::unique_ptr<Level>> _analyticsLevels;

    // Tests: forgets the level objects (they point at the internal manager of their run).
    static void ForgetLevels() { _analyticsLevels.clear(); }

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace Corvane::PomelSDK::Analytics
