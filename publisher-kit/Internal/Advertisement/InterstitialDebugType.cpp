/*
 * Registers the names of the debug panel types for reflection; a new enumerator needs its own
 * entry here.
 */
#include "publisher-kit/Internal/Advertisement/InterstitialDebugType.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Advertisement {

CLIMB_REFLECT_EXTERNAL(InterstitialDebugType) {
    type.enumerator("Interstitial", InterstitialDebugType::Interstitial)
        .enumerator("RewardedVideo", InterstitialDebugType::RewardedVideo);
}

} // namespace Corvane::Internal::Advertisement
