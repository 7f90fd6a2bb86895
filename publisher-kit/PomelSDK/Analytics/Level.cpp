/*
 * Turns the progress calls of one level into reports to the internal analytics manager, under a
 * label fixed at construction. Start, complete and failed become level reports; the other calls
 * become custom events with the label in their name. ProgressionStart notes the time that PostTime
 * later subtracts.
 */
#include "publisher-kit/PomelSDK/Analytics/Level.h"

#include "engine/time/Time.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"

#include <algorithm>

namespace Corvane::PomelSDK::Analytics {

namespace {

float unscaledNow() {
    return static_cast<float>(engine::time::Time::unscaledTime());
}

} // namespace

// The label is built from the member, since the parameter has already been moved from. This relies
// on levelNumber_ being declared before _formattedLevelNumber. The manager is kept by pointer and
// must outlive the level.
Level::Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analyticsManager)
    : _analyticsManager(&analyticsManager), levelNumber_(std::move(levelNumber)),
      _formattedLevelNumber(FormatLevelNumber(levelNumber_)) {}

// "12" gives "Level_0012", "12345" stays unpadded as "Level_12345", and "-3" is not all digits, so
// it gives "Level_-3". An empty name passes the digit test and becomes "Level_0000".
std::string Level::FormatLevelNumber(const std::string& levelNumber) {
    const bool allDigits = std::all_of(levelNumber.begin(), levelNumber.end(),
                                       [](unsigned char c) { return c >= '0' && c <= '9'; });
    std::string label = "Level_";
    if (allDigits && levelNumber.size() < 4) {
        label.append(4 - levelNumber.size(), '0');
    }
    label += levelNumber;
    return label;
}

ILevel& Level::ProgressionStart() {
    _levelStartedDate = unscaledNow();
    _analyticsManager->LevelStarted(_formattedLevelNumber);
    return *this;
}

// The level report carries the score 0; a real score goes out separately through Score.
ILevel& Level::ProgressionComplete() {
    _analyticsManager->LevelPassed(_formattedLevelNumber, 0);
    return PostTime();
}

ILevel& Level::ProgressionFailed() {
    _analyticsManager->LevelFailed(_formattedLevelNumber, 0);
    return PostTime();
}

// Leaves the start time as it is, so a second call measures from the same start again.
ILevel& Level::PostTime() {
    _analyticsManager->CustomEvent("Time:" + _formattedLevelNumber,
                                   unscaledNow() - _levelStartedDate);
    return *this;
}

ILevel& Level::Score(int score) {
    _analyticsManager->CustomEvent(_formattedLevelNumber, static_cast<float>(score));
    return *this;
}

ILevel& Level::Progression(int percentage) {
    _analyticsManager->CustomEvent("Progression:" + _formattedLevelNumber,
                                   static_cast<float>(percentage));
    return *this;
}

// EarnMoney(50, 300) on level 12 sends 50 as "ClaimableMoney:Level_0012", then 300 as
// "TotalMoney:Level_0012".
ILevel& Level::EarnMoney(int earnedValue, int totalValue) {
    _analyticsManager->CustomEvent("ClaimableMoney:" + _formattedLevelNumber,
                                   static_cast<float>(earnedValue));
    _analyticsManager->CustomEvent("TotalMoney:" + _formattedLevelNumber,
                                   static_cast<float>(totalValue));
    return *this;
}

ILevel& Level::Reset() {
    _analyticsManager->CustomEvent(_formattedLevelNumber, 0.0f);
    return *this;
}

ILevel& Level::Skip() {
    _analyticsManager->CustomEvent("Skip:" + _formattedLevelNumber, 0.0f);
    return *this;
}

// The label comes first here: "Door" on level 3 is sent as "Level_0003:Door".
ILevel& Level::CustomEvent(const std::string& eventName) {
    _analyticsManager->CustomEvent(_formattedLevelNumber + ":" + eventName);
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName, float eventValue) {
    _analyticsManager->CustomEvent(_formattedLevelNumber + ":" + eventName, eventValue);
    return *this;
}

} // namespace Corvane::PomelSDK::Analytics
