#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"

namespace Corvane::Internal::Analytics {

void AnalyticsManager::Initialize() {}

void AnalyticsManager::InterstitialShowed(const std::string&, const std::string&,
                                          const std::string&, const std::string&) {}

void AnalyticsManager::RewardVideoValidated(const std::string&, const std::string&,
                                            const std::string&, const std::string&) {}

void AnalyticsManager::BannerLoaded(const std::string&, const std::string&, const std::string&,
                                    const std::string&) {}

} // namespace Corvane::Internal::Analytics
