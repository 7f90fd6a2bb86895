/*
 * Registers the two platform values with the engine's reflection under their text names.
 */
#include "publisher-kit/Internal/Configuration/ConfigType.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Configuration {

CLIMB_REFLECT_EXTERNAL(ConfigType) {
    type.enumerator("Ios", ConfigType::Ios).enumerator("Android", ConfigType::Android);
}

} // namespace Corvane::Internal::Configuration
