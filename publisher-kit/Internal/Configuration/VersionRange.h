#pragma once

#include "engine/reflect/Reflected.h"

#include <string>

namespace Corvane::Internal::Configuration {

// A range of engine versions, inclusive at both ends (build tooling only).
class VersionRange {
public:
    CLIMB_REFLECTED(VersionRange);

    std::string minimum;
    std::string maximum;
};

} // namespace Corvane::Internal::Configuration
