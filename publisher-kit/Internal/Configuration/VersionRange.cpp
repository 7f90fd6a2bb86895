/*
 * Registers both ends of a version range with reflection, as plain strings without checking their
 * order.
 */
#include "publisher-kit/Internal/Configuration/VersionRange.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Configuration {

CLIMB_REFLECT(VersionRange) {
    type.field("minimum", &VersionRange::minimum).field("maximum", &VersionRange::maximum);
}

} // namespace Corvane::Internal::Configuration
