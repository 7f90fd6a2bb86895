#pragma once

namespace Corvane::PomelSDK {

// The kit's start-up, run before the first scene is loaded (installPublisherKitStartup adds it
// as a start-up hook): creates the kit's persistent objects once.
class SDKSetup {
public:
    SDKSetup() = delete;

    // The analytics service's persistent object.
    static constexpr const char* kAnalyticsObjectName = "AnalyticsService";

    // Once per run: the attribution object (Internal::Analytics::AttributionManager::
    // kObjectName), the "CorvaneSDK" object, then the analytics service's object, all kept
    // across scene loads.
    static void SetupSDK();
};

} // namespace Corvane::PomelSDK
