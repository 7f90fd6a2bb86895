#pragma once

#include "engine/object/Ref.h"
#include "publisher-kit/Internal/Analytics/IAnalyticsManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Internal::Analytics {

class AnalyticsServiceManager;
class AttributionManager;

// The kit's internal analytics manager (CorvaneInternal::Analytics()): fans every report out
// to the service adapters, in order: the analytics service adapter (made with the manager),
// then the attribution adapter (found at Initialize). At Initialize it also sends the install
// report (once per installation) and the session report, and activates the social service.
class AnalyticsManager {
public:
    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // Once per run (a second call does nothing): finds the attribution adapter, initialises
    // every adapter, sends the install and session reports, activates the social service.
    void Initialize();
    // The install report was sent on some launch ("AppInstalledEventFired" is 1).
    bool AppInstalledFired() const;

    void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode, const std::string& networkName);
    void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                              const std::string& countryCode, const std::string& networkName);
    void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                      const std::string& countryCode, const std::string& networkName);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(const std::string& eventName);
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    // The adapters in report order (the attribution one only while its object lives).
    std::vector<IAnalyticsManager*> Adapters() const;

private:
    static constexpr std::string_view AppInstallEventKey() { return "AppInstalledEventFired"; }

    void activateSocial();
    bool isLive(const IAnalyticsManager* adapter) const;
    template <class Report>
    void each(Report report) const;

    std::unique_ptr<AnalyticsServiceManager> serviceManager_;
    engine::object::Ref<AttributionManager> _attributionManager;
    // Not owning: the service adapter above, and the attribution component while it lives.
    std::vector<IAnalyticsManager*> _analyticsManagers;
    bool initialized_ = false;
};

} // namespace Corvane::Internal::Analytics
