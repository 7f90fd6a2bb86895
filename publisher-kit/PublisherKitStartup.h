#pragma once

namespace Corvane {

// Adds the kit's start-up hook (engine::core::StartupHooks) "Corvane.SDKSetup", which
// registers the kit's types and runs SDKSetup::SetupSDK before the first scene. Adding twice
// adds nothing more.
void installPublisherKitStartup();

} // namespace Corvane
