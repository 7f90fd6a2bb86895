#pragma once

namespace CorvaneTools {

// Registers every reflected class of the toolkit's advertisement and analytics facades with
// the type registry. The start-up creation of auto-initialized singletons finds AnalyticsTime
// only once this ran, so it runs before the start-up hooks (installAdsAnalyticsStartup() calls
// it at once). Calling again is harmless.
void registerAdsAnalyticsTypes();

} // namespace CorvaneTools
