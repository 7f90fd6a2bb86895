/*
 * Registers the per-platform service identifiers and keys with the engine's reflection, pairing
 * each text name with the member it stands for.
 */
#include "publisher-kit/Internal/Configuration/GameConfiguration.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Configuration {

// A member added to the class stays unknown to reflection until it gets an entry here. The names
// are plain strings, so renaming a member does not change its registered name, and the compiler
// cannot notice a mismatch between the two.
CLIMB_REFLECT(GameConfiguration) {
    type.field("SocialAppId", &GameConfiguration::SocialAppId)
        .field("AnalyticsSecretKey", &GameConfiguration::AnalyticsSecretKey)
        .field("AnalyticsGameKey", &GameConfiguration::AnalyticsGameKey)
        .field("MediationAppId", &GameConfiguration::MediationAppId)
        .field("MediationName", &GameConfiguration::MediationName)
        .field("AdNetworkAppId", &GameConfiguration::AdNetworkAppId)
        .field("AttributionToken", &GameConfiguration::AttributionToken)
        .field("RewardedVideoId", &GameConfiguration::RewardedVideoId)
        .field("InterstitialId", &GameConfiguration::InterstitialId)
        .field("BannerId", &GameConfiguration::BannerId)
        .field("AttributionApiKey", &GameConfiguration::AttributionApiKey)
        .field("AttributionAppId", &GameConfiguration::AttributionAppId)
        .field("CrossPromotionBundle", &GameConfiguration::CrossPromotionBundle)
        .field("BuildDependencies", &GameConfiguration::BuildDependencies)
        .field("BuildPermissions", &GameConfiguration::BuildPermissions);
}

} // namespace Corvane::Internal::Configuration
