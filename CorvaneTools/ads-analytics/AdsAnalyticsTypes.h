#pragma once

namespace CorvaneTools {

// Registers every reflected class of the toolkit's advertisement and analytics facades.
void registerAdsAnalyticsTypes();

} // namespace CorvaneTools
