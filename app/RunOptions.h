#pragma once

#include "publisher-kit/Internal/Advertisement/AdvertisementAdapterKind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the command line asked the game to do.
struct RunOptions {
    std::string scene;                 // empty: the first scene of the build list
    std::optional<long long> frames;   // none: until the game quits
    double step = 1.0 / 60.0;          // fixed frame step, seconds
    std::uint32_t seed = 0x5EED1234u;  // seed of the shared random source
    std::filesystem::path dataDir;     // empty: the platform's persistent data folder
    std::filesystem::path assetsDir;   // empty: found next to the executable or here
    std::filesystem::path inputScript; // empty: no scripted input
    bool headless = false;             // no window: fixed step, nothing drawn
    std::filesystem::path screenshot;  // set: render offscreen, write the last frame as PNG

    // Analytics: a keys file that replaces the kit's configured analytics keys (empty: the
    // configured ones), the
    // collector address (empty: events are only queued) and the remote values file (empty:
    // the remote configuration never becomes ready).
    std::filesystem::path analyticsConfig;
    std::string collectorUrl;
    std::filesystem::path remoteValues;

    // The advertisement network adapter of the run; none: the "CorvaneAdvertisement" resource
    // decides.
    std::optional<Corvane::Internal::Advertisement::AdvertisementAdapterKind> adNetwork;
};
