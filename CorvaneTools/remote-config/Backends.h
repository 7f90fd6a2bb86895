#pragma once

#include "engine/reflect/Reflected.h"

namespace CorvaneTools::EasyRemoteConfigs {

// Where remote values come from.
enum class Backends {
    AnalyticsService = 0, // the analytics service's remote configuration
};

CLIMB_REFLECT_EXTERNAL(Backends);

} // namespace CorvaneTools::EasyRemoteConfigs
