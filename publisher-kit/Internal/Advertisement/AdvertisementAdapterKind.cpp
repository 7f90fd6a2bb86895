/*
 * Gives each adapter kind the name reflection knows it by; a kind added to the enum needs its own
 * entry here.
 */
#include "publisher-kit/Internal/Advertisement/AdvertisementAdapterKind.h"

#include "engine/reflect/Reflect.h"

namespace Corvane::Internal::Advertisement {

CLIMB_REFLECT_EXTERNAL(AdvertisementAdapterKind) {
    type.enumerator("None", AdvertisementAdapterKind::None)
        .enumerator("Debug", AdvertisementAdapterKind::Debug)
        .enumerator("Simulated", AdvertisementAdapterKind::Simulated);
}

} // namespace Corvane::Internal::Advertisement
