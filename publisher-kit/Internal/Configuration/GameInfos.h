#pragma once

#include "engine/core/DataAsset.h"
#include "publisher-kit/Internal/Configuration/ConfigType.h"
#include "publisher-kit/Internal/Configuration/GameConfiguration.h"
#include "publisher-kit/Internal/Configuration/VersionRange.h"

#include <string>
#include <vector>

namespace Corvane::Internal::Configuration {

// The kit's per-game configuration, loaded from the packaged resource "CorvaneSettings".
class GameInfos : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(GameInfos);

    static constexpr const char* kResourceName = "CorvaneSettings";

    std::string StudioName;
    std::string GameName;
    int GameId = 0;
    GameConfiguration IosConfiguration;
    GameConfiguration AndroidConfiguration;
    std::vector<std::string> SKAdNetworksId;
    std::vector<VersionRange> UnRecommendedEngineVersions;
    float BannerHeight = 0;
    int GameState = 0;

    // The configuration of the platform the game runs on: the iOS one on iPhones, the Android
    // one everywhere else (desktop and headless runs stand in for Android builds).
    const GameConfiguration& GetConfigurationForCurrentPlatform() const;
    const GameConfiguration& GetConfiguration(ConfigType type) const;
    static ConfigType CurrentPlatform();
};

} // namespace Corvane::Internal::Configuration
