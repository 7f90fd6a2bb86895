#pragma once

#include "engine/reflect/Reflected.h"

namespace Corvane::Internal::Advertisement {

// What the debug advertisement panel stands in for.
enum class InterstitialDebugType : int { Interstitial = 0, RewardedVideo = 1 };

CLIMB_REFLECT_EXTERNAL(InterstitialDebugType);

} // namespace Corvane::Internal::Advertisement
