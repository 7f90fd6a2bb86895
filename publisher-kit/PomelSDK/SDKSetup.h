#pragma once

namespace Corvane::PomelSDK {

// The kit's start-up, run before the first scene is loaded (installPublisherKitStartup adds it
// as a start-up hook): creates the kit's persistent objects once.
class SDKSetup {
public:
    SDKSetup() = delete;

    static void SetupSDK();
};

} // namespace Corvane::PomelSDK
