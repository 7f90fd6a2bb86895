#pragma once

#include "engine/reflect/Reflected.h"

namespace Corvane::Internal::Advertisement {

// Which network adapter the internal advertisement manager is built with.
enum class AdvertisementAdapterKind : int { None = 0, Debug = 1, Simulated = 2 };

CLIMB_REFLECT_EXTERNAL(AdvertisementAdapterKind);

} // namespace Corvane::Internal::Advertisement
