/*
 * Binds the values of the two advertisement enums to text names for reflection; a new enumerator
 * needs its own entry here to get a name.
 */
#include "services/ads/AdFormat.h"

#include "engine/reflect/Reflect.h"

namespace services::ads {

CLIMB_REFLECT_EXTERNAL(AdFormat) {
    type.enumerator("Banner", AdFormat::Banner)
        .enumerator("Interstitial", AdFormat::Interstitial)
        .enumerator("Rewarded", AdFormat::Rewarded);
}

CLIMB_REFLECT_EXTERNAL(RewardResult) {
    type.enumerator("Earned", RewardResult::Earned)
        .enumerator("Cancelled", RewardResult::Cancelled)
        .enumerator("Failed", RewardResult::Failed);
}

} // namespace services::ads
