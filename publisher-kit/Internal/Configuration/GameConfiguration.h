#pragma once

#include "engine/reflect/Reflected.h"

#include <string>
#include <vector>

namespace Corvane::Internal::Configuration {

// Identifiers and keys of the services integrated on one platform. Per-game data: the values
// live in the "CorvaneSettings" resource and never in code, and none of them is ever logged.
class GameConfiguration {
public:
    CLIMB_REFLECTED(GameConfiguration);

    std::string SocialAppId;
    std::string AnalyticsSecretKey;
    std::string AnalyticsGameKey;
    std::string MediationAppId;
    std::string MediationName;
    std::string AdNetworkAppId;
    std::string AttributionToken;
    std::string RewardedVideoId;
    std::string InterstitialId;
    std::string BannerId;
    std::string AttributionApiKey;
    std::string AttributionAppId;
    std::string CrossPromotionBundle;
    // Used only by build tooling.
    std::vector<std::string> BuildDependencies;
    std::vector<std::string> BuildPermissions;
};

} // namespace Corvane::Internal::Configuration
