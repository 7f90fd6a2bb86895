#include "facades/Analyticss/AnalyticsTime.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace CorvaneTools::PomelManager::Analyticss {

using engine::time::WallClock;

CLIMB_REFLECT(AnalyticsTime) {
    type.base<Core::DesignPatterns::SingletonAutoInitialize<AnalyticsTime>>();
}

float AnalyticsTime::SessionPlaytime() {
    const engine::object::Ref<AnalyticsTime> instance = Instance();
    return instance ? instance->sessionPlaytime : 0.0f;
}

void AnalyticsTime::onStart() {
    previousDateTimeNow = WallClock::localNow();
}

void AnalyticsTime::onUpdate() {
    const WallClock::LocalTime now = WallClock::localNow();
    timeSpan = now - previousDateTimeNow;
    previousDateTimeNow = now;
    // Local time can also go back (a daylight-saving change, a corrected clock): such a frame
    // counts nothing rather than taking play time away.
    const double seconds = std::chrono::duration<double>(timeSpan).count();
    sessionPlaytime += static_cast<float>(std::clamp(seconds, 0.0, 1.0));
}

} // namespace CorvaneTools::PomelManager::Analyticss
