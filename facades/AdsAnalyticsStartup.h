#pragma once

namespace CorvaneTools {

// The start-up of the toolkit's advertisement and analytics facades: registers their types
// at once (so that the toolkit's start-up hook creates AnalyticsTime with the other
// auto-initialized singletons) and adds the toolkit's own hooks (installToolkitStartup()).
// Call it before engine::core::StartupHooks::runPending(); calling again adds nothing.
void installAdsAnalyticsStartup();

} // namespace CorvaneTools
