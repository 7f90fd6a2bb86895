#pragma once

#include "engine/reflect/Reflected.h"

namespace CorvaneTools::Core::BuildHelpers {

// The kind of build: what run-time debug features are switched on.
enum class BuildTypes : int { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

CLIMB_REFLECT_EXTERNAL(BuildTypes);

} // namespace CorvaneTools::Core::BuildHelpers
