#pragma once

#include <string>

namespace Corvane::PomelSDK::Analytics {

// The analytics of one level as the game uses them (CorvaneSDK::Analytics()->GetLevel(n)):
// start, complete and fail reports and level-scoped events. Every call returns the same level
// object, so calls chain: level.ProgressionComplete().Score(12).
class ILevel {
public:
    virtual ~ILevel() = default;

    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& Progression(int percentage) = 0;
    virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
    virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;

protected:
    ILevel() = default;
    ILevel(const ILevel&) = default;
    ILevel& operator=(const ILevel&) = default;
};

} // namespace Corvane::PomelSDK::Analytics
