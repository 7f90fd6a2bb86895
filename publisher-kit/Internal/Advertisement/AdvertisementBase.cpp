/*
 * Starts each adapter with the kit's configuration object, fetched once at construction and
 * replaceable later through the setter.
 */
#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"

#include "publisher-kit/Internal/CorvaneInternal.h"

namespace Corvane::Internal::Advertisement {

AdvertisementBase::AdvertisementBase() : configuration_(CorvaneInternal::ConfigurationObject()) {}

} // namespace Corvane::Internal::Advertisement
