#pragma once

#include "engine/reflect/Reflected.h"

namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons {

// Right turns towards +360 degrees, Left towards -360 degrees.
enum class RotationDirections : int { Right = 0, Left = 1 };

CLIMB_REFLECT_EXTERNAL(RotationDirections);

} // namespace CorvaneTools::PomelManager::Advertisements::RewardedButtons
