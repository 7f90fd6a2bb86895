#pragma once

#include "publisher-kit/Internal/Analytics/IAnalyticsManager.h"

#include <string_view>

namespace Corvane::Internal::Analytics {

// The adapter to the analytics service (services::analytics::AnalyticsService), with the keys
// of the running platform's configuration. Level and custom reports wait for Initialize() and
// are dropped before it; ad reports always go. Also keeps the first-launch and session
// counters of the preference store.
class AnalyticsServiceManager final : public IAnalyticsManager {
public:
    static constexpr std::string_view kFirstLaunchKey = "FirstLaunch";
    static constexpr std::string_view kSessionCountKey = "SessionCount";

    bool IsInitialized() const override { return isInitialized_; }
    void SetIsInitialized(bool value) override { isInitialized_ = value; }
    void Initialize() override;
    void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode,
                            const std::string& networkName) override;
    void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                              const std::string& countryCode,
                              const std::string& networkName) override;
    void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                      const std::string& countryCode, const std::string& networkName) override;
    // "FirstAppLaunch" once per installation ("FirstLaunch" 1, the default, becomes 0 once the
    // service has taken the event).
    void ApplicationInstalled() override;
    // "AppLaunch" with the number of this session ("SessionCount" + 1, stored).
    void ApplicationSession() override;
    void SendAttResult(const std::string& eventName) override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

private:
    bool isInitialized_ = false;
};

} // namespace Corvane::Internal::Analytics
