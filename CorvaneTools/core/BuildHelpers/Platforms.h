#pragma once

#include "engine/reflect/Reflected.h"

namespace CorvaneTools::Core::BuildHelpers {

// The platform a build targets.
enum class Platforms : int { iOs = 0, Android = 1 };

CLIMB_REFLECT_EXTERNAL(Platforms);

} // namespace CorvaneTools::Core::BuildHelpers
