/*
 * Keeps two tallies of trigger contacts, logs each entry and restarts the linked effect.
 */
#include "TriggerBurst.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace demo {

void TriggerBurst::onTriggerEnter(engine::physics::Collider& other) {
    ++inside_;
    ++entered_;
    engine::log::Log::info("[demo] '{}' entered the trigger at {:.2f} s",
                           other.sceneObject().name(), engine::time::Time::time());
    // The link is optional: without a particle system the entry is still counted and logged.
    if (burst) {
        burst->play();
    }
}

// Only the current count drops; two entries and one exit leave inside at 1 and entered at 2.
void TriggerBurst::onTriggerExit(engine::physics::Collider&) {
    --inside_;
}

CLIMB_REFLECT(TriggerBurst) {
    type.name("demo.TriggerBurst")
        .base<engine::core::Component>()
        .field("burst", &TriggerBurst::burst);
}

} // namespace demo
