/*
 * Swaps the priorities of two virtual cameras on a game-time schedule, doing nothing until both
 * are set.
 */
#include "CameraSwitcher.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace demo {

void CameraSwitcher::onUpdate() {
    if (!first || !second) {
        return;
    }
    float now = engine::time::Time::time();
    // A negative time means nothing is scheduled yet; firstSwitch is read here, at the first
    // update with both cameras.
    if (next_ < 0.0f) {
        next_ = firstSwitch;
    }
    if (now < next_) {
        return;
    }
    // Counted from the current frame, so a long frame causes one switch and not several.
    next_ = now + interval;
    secondLive_ = !secondLive_;
    // Both priorities are written, so the outcome does not depend on their earlier values.
    first->priority = secondLive_ ? 10 : 20;
    second->priority = secondLive_ ? 20 : 10;
    engine::log::Log::info("[demo] camera blends to '{}' at {:.2f} s",
                           (secondLive_ ? second : first)->sceneObject().name(), now);
}

CLIMB_REFLECT(CameraSwitcher) {
    type.name("demo.CameraSwitcher")
        .base<engine::core::Component>()
        .field("first", &CameraSwitcher::first)
        .field("second", &CameraSwitcher::second)
        .field("interval", &CameraSwitcher::interval)
        .field("firstSwitch", &CameraSwitcher::firstSwitch);
}

} // namespace demo
