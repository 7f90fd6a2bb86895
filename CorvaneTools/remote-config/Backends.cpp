/*
 * Registers the Backends enum for reflection, so EasyRemoteConfig can log a backend by name.
 */
#include "CorvaneTools/remote-config/Backends.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::EasyRemoteConfigs {

CLIMB_REFLECT_EXTERNAL(Backends) {
    type.enumerator("AnalyticsService", Backends::AnalyticsService);
}

} // namespace CorvaneTools::EasyRemoteConfigs
