#pragma once

#include <memory>

class CorvaneCustomConstants;

namespace Corvane::Internal {

namespace Analytics {
class AnalyticsManager;
}
namespace Advertisement {
class AdvertisementManager;
}
namespace Configuration {
class GameInfos;
}

// The kit's static registry of its internal managers and configuration assets. The first
// access to any of them fills all four at once: the configuration assets are loaded first, so
// that the advertisement adapter finds the configuration when it is built; then the internal
// analytics manager and the internal advertisement manager (with the adapter the
// "CorvaneAdvertisement" setting names) are created.
class CorvaneInternal {
public:
    CorvaneInternal() = delete;

    static Analytics::AnalyticsManager* Analytics();
    static Advertisement::AdvertisementManager* Advertisement();
    // The "CorvaneSettings" resource, or none when absent.
    static Configuration::GameInfos* ConfigurationObject();
    // The "CorvaneConstants" resource, or a fresh instance with the defaults when absent.
    static CorvaneCustomConstants* ConfigurationConstants();

    // Tests: forgets everything, so that the next access initialises again (with the assets
    // and world of that moment).
    static void Reset();
    // Tests and tools: replaces the internal advertisement manager (after initialising the rest).
    static void UseAdvertisement(std::unique_ptr<Advertisement::AdvertisementManager> manager);
};

} // namespace Corvane::Internal
