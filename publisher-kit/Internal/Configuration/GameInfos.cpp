/*
 * Registers the per-game configuration asset with reflection and picks which of its two platform
 * configurations applies to the running device.
 */
#include "publisher-kit/Internal/Configuration/GameInfos.h"

#include "engine/device/Application.h"
#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Configuration {

// GameState is registered as a plain int, not as GameStateDto; its default 0 matches none of that
// enum's values, which start at 1.
CLIMB_REFLECT(GameInfos) {
    type.base<engine::core::DataAsset>()
        .field("StudioName", &GameInfos::StudioName)
        .field("GameName", &GameInfos::GameName)
        .field("GameId", &GameInfos::GameId)
        .field("IosConfiguration", &GameInfos::IosConfiguration)
        .field("AndroidConfiguration", &GameInfos::AndroidConfiguration)
        .field("SKAdNetworksId", &GameInfos::SKAdNetworksId)
        .field("UnRecommendedEngineVersions", &GameInfos::UnRecommendedEngineVersions)
        .field("BannerHeight", &GameInfos::BannerHeight)
        .field("GameState", &GameInfos::GameState);
}

ConfigType GameInfos::CurrentPlatform() {
    return engine::device::Application::platform() == engine::device::Platform::IPhone
               ? ConfigType::Ios
               : ConfigType::Android;
}

// Returns a reference into this asset, so it must not be kept longer than the asset lives. Any
// value other than Ios selects the Android configuration.
const GameConfiguration& GameInfos::GetConfiguration(ConfigType type) const {
    return type == ConfigType::Ios ? IosConfiguration : AndroidConfiguration;
}

const GameConfiguration& GameInfos::GetConfigurationForCurrentPlatform() const {
    return GetConfiguration(CurrentPlatform());
}

} // namespace Corvane::Internal::Configuration
