/*
 * Defines the interface through which the analytics manager drives every service adapter alike, so
 * it can hold them in one list and pass each report on without knowing the service behind it. Each
 * report is pure virtual, so an adapter must state, if only with an empty body, what it does with
 * it.
 */
#pragma once

#include <string>

namespace Corvane::Internal::Analytics {

// One analytics service as the kit's internal analytics manager sees it: every report the kit
// makes, which each adapter turns into its service's own calls (or ignores).
class IAnalyticsManager {
public:
    // Virtual so that an adapter can be destroyed through this interface.
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool value) = 0;
    virtual void Initialize() = 0;
    // Impression data may be empty; the attribution adapter then leaves out the other three
    // strings as well.
    virtual void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                                    const std::string& countryCode,
                                    const std::string& networkName) = 0;
    virtual void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                                      const std::string& countryCode,
                                      const std::string& networkName) = 0;
    virtual void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                              const std::string& countryCode, const std::string& networkName) = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    virtual void SendAttResult(const std::string& eventName) = 0;
    virtual void LevelStarted(const std::string& levelName) = 0;
    virtual void LevelPassed(const std::string& levelName, int score) = 0;
    virtual void LevelFailed(const std::string& levelName, int score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    // A separate overload, so an event without a value stays distinct from one whose value is 0.
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;

protected:
    // Protected, so copying is left to the derived adapters and cannot slice one through an
    // interface reference.
    IAnalyticsManager() = default;
    IAnalyticsManager(const IAnalyticsManager&) = default;
    IAnalyticsManager& operator=(const IAnalyticsManager&) = default;
};

} // namespace Corvane::Internal::Analytics
