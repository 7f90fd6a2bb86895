/*
 * Installs a single named hook that prepares the kit before the first scene.
 */
#include "publisher-kit/PublisherKitStartup.h"

#include "engine/core/StartupHooks.h"
#include "publisher-kit/PomelSDK/SDKSetup.h"
#include "publisher-kit/PublisherKitTypes.h"

namespace Corvane {

void installPublisherKitStartup() {
    constexpr const char* kHook = "Corvane.SDKSetup";
    if (engine::core::StartupHooks::has(kHook)) {
        return;
    }
    engine::core::StartupHooks::add(kHook, [] {
        // Types come first, so that they are registered before SetupSDK adds components of them.
        registerPublisherKitTypes();
        PomelSDK::SDKSetup::SetupSDK();
    });
}

} // namespace Corvane
