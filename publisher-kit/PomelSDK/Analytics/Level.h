#pragma once

#include "publisher-kit/PomelSDK/Analytics/ILevel.h"

#include <string>

namespace Corvane::Internal::Analytics {
class AnalyticsManager;
}

namespace Corvane::PomelSDK::Analytics {

// A level's analytics object: every report goes to the kit's internal analytics manager
// under the label "Level_" + the level number padded to four digits ("Level_0012"), or the
// level's name as it is when it is not a number ("Level_Tutorial").
class Level final : public ILevel {
public:
    Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analyticsManager);
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The key the level is registered under (its number as decimal text, or its name).
    const std::string& LevelNumber() const { return levelNumber_; }
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }

    // LevelStarted(label); the level's time starts now (unscaled time).
    ILevel& ProgressionStart() override;
    // LevelPassed(label, 0), then PostTime().
    ILevel& ProgressionComplete() override;
    // LevelFailed(label, 0), then PostTime().
    ILevel& ProgressionFailed() override;
    // "Time:<label>" with the unscaled seconds since the last ProgressionStart (since 0
    // without one).
    ILevel& PostTime() override;
    ILevel& Score(int score) override;
    ILevel& Progression(int percentage) override;
    ILevel& EarnMoney(int earnedValue, int totalValue) override;
    ILevel& Reset() override;
    ILevel& Skip() override;
    ILevel& CustomEvent(const std::string& eventName) override;
    ILevel& CustomEvent(const std::string& eventName, float eventValue) override;

    // The label of a level number or name: digits only -> padded to four, then "Level_".
    static std::string FormatLevelNumber(const std::string& levelNumber);

private:
    Internal::Analytics::AnalyticsManager* _analyticsManager;
    std::string levelNumber_;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0.0f;
};

} // namespace Corvane::PomelSDK::Analytics
