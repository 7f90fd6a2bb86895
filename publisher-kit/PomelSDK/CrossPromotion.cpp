/*
 * Registers a component without behaviour of its own for reflection.
 */
#include "publisher-kit/PomelSDK/CrossPromotion.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::PomelSDK {

CLIMB_REFLECT(CrossPromotion) {
    type.base<engine::core::Component>();
}

} // namespace Corvane::PomelSDK
