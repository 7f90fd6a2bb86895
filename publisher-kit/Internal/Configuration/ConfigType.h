#pragma once

#include "engine/reflect/Reflected.h"

namespace Corvane::Internal::Configuration {

// The platform a configuration belongs to.
enum class ConfigType : int { Ios = 0, Android = 1 };

CLIMB_REFLECT_EXTERNAL(ConfigType);

} // namespace Corvane::Internal::Configuration
