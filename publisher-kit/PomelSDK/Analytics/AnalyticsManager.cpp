#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"

#include "engine/reflect/Reflect.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/CorvaneInternal.h"

namespace Corvane::PomelSDK::Analytics {

CLIMB_REFLECT(AnalyticsManager) {
    type.base<engine::core::Component>();
}

void AnalyticsManager::Initialize() {
    Internal::CorvaneInternal::Analytics()->Initialize();
}

} // namespace Corvane::PomelSDK::Analytics
