/*
 * Registers the three life stages with the engine's reflection, so that each value has a text
 * name.
 */
#include "publisher-kit/Internal/Configuration/GameStateDto.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Configuration {

CLIMB_REFLECT_EXTERNAL(GameStateDto) {
    type.enumerator("SL", GameStateDto::SL)
        .enumerator("Live", GameStateDto::Live)
        .enumerator("Killed", GameStateDto::Killed);
}

} // namespace Corvane::Internal::Configuration
