#pragma once

#include <string>

namespace Corvane::Internal::Analytics {

// The kit's internal analytics manager: fans every report out to the service adapters.
// TODO(kit-analytics): the adapters, the install and session reports, level and custom reports.
class AnalyticsManager {
public:
    AnalyticsManager() = default;
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    void Initialize();
    void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode, const std::string& networkName);
    void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                              const std::string& countryCode, const std::string& networkName);
    void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                      const std::string& countryCode, const std::string& networkName);
};

} // namespace Corvane::Internal::Analytics
