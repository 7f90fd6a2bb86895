#pragma once

#include "engine/reflect/Reflected.h"

namespace services::ads {

// The three kinds of advertisement the simulated network serves.
enum class AdFormat : int { Banner = 0, Interstitial = 1, Rewarded = 2 };

// How a rewarded video ended.
enum class RewardResult : int { Earned = 0, Cancelled = 1, Failed = 2 };

CLIMB_REFLECT_EXTERNAL(AdFormat);
CLIMB_REFLECT_EXTERNAL(RewardResult);

} // namespace services::ads
