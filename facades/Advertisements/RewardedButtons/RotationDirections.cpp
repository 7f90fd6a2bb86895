/*
 * Registers the rotation directions with reflection under the names "Right" and "Left", tying each
 * name to its enum value.
 */
#include "facades/Advertisements/RewardedButtons/RotationDirections.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

CLIMB_REFLECT_EXTERNAL(RotationDirections) {
    type.enumerator("Right", RotationDirections::Right)
        .enumerator("Left", RotationDirections::Left);
}

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
