#include "facades/AdsAnalyticsStartup.h"

#include "CorvaneTools/ToolkitStartup.h"
#include "facades/AdsAnalyticsTypes.h"

namespace CorvaneTools {

void installAdsAnalyticsStartup() {
    // The toolkit cannot see this library: its creation of auto-initialized singletons goes by
    // the type registry, so the facades' classes must be known to it before its hook runs.
    registerAdsAnalyticsTypes();
    installToolkitStartup();
}

} // namespace CorvaneTools
